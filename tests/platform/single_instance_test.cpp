// One clock for each settings file, on real files and sockets: which paths name the same file, and
// where clocks meet when the session has no runtime folder. Both claims run in this process: the
// second one's wait for an answer runs the event loop, which lets the first one answer.
#include "platform/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Claim = platform::SingleInstance::Claim;

const char *ToString(Claim claim)
{
    switch (claim) {
    case Claim::Ours: return "ours";
    case Claim::HandedOver: return "handed over";
    default: return "holder silent";
    }
}

// One start of a clock: its claim, and how often later starts asked it to come to the front.
struct Start {
    std::unique_ptr<platform::SingleInstance> instance{platform::makeReal<platform::SingleInstance>()};
    int laterStarts = 0;
    Claim claim(const QString &settingsPath)
    {
        return instance->claimSettingsFile(settingsPath, [this] { ++laterStarts; });
    }
};

// A runtime folder, a folder for settings files with a real file in it, and a link to that folder.
class SingleInstance : public ::testing::Test {
protected:
    QTemporaryDir runtime, settings;
    QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    QByteArray savedTemp = qgetenv("TMPDIR");

    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid() && settings.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        ASSERT_TRUE(QDir(settings.path()).mkpath("program/sub"));
        ASSERT_TRUE(QDir(settings.path()).mkpath("copy"));
        QFile file(at("program/kiro-clock.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QFile::link(at("program"), at("linked")));
    }
    void TearDown() override
    {
        Restore("XDG_RUNTIME_DIR", savedRuntime);
        Restore("TMPDIR", savedTemp);
    }
    static void Restore(const char *name, const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QString at(const QString &relative) const { return settings.filePath(relative); }
};

struct Spelling {
    const char *name;
    const char *secondPath;  // relative to the settings folder; the first start used program/kiro-clock.ini
    Claim second;
};

void PrintTo(const Spelling &spelling, std::ostream *os) { *os << spelling.name; }

std::string RowName(const ::testing::TestParamInfo<Spelling> &row) { return row.param.name; }

class Spellings : public SingleInstance, public ::testing::WithParamInterface<Spelling> {};

TEST_P(Spellings, OneFileHowEverSpeltHasOneClock)
{
    Start first, second;
    ASSERT_EQ(first.claim(at("program/kiro-clock.ini")), Claim::Ours);
    const Claim got = second.claim(at(GetParam().secondPath));
    EXPECT_EQ(got, GetParam().second) << "got " << ToString(got);
    EXPECT_EQ(first.laterStarts, GetParam().second == Claim::HandedOver ? 1 : 0);
    EXPECT_EQ(second.laterStarts, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Spellings,
    ::testing::Values(Spelling{"same_path", "program/kiro-clock.ini", Claim::HandedOver},
                      Spelling{"through_dot_dot", "program/sub/../kiro-clock.ini", Claim::HandedOver},
                      Spelling{"through_a_linked_folder", "linked/kiro-clock.ini", Claim::HandedOver},
                      Spelling{"copy_in_another_folder", "copy/kiro-clock.ini", Claim::Ours},
                      Spelling{"file_of_another_name", "program/other-clock.ini", Claim::Ours}),
    RowName);

// The user's configuration folder is made by the first write, and its parent may be a link.
TEST_F(SingleInstance, AFolderMadeAfterTheFirstStartKeepsTheFileItsName)
{
    Start first, second;
    ASSERT_EQ(first.claim(at("linked/new/kiro-clock.ini")), Claim::Ours);
    ASSERT_TRUE(QDir(at("program")).mkdir("new"));
    QFile file(at("program/new/kiro-clock.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(second.claim(at("linked/new/kiro-clock.ini")), Claim::HandedOver);
    EXPECT_EQ(first.laterStarts, 1);
}

TEST_F(SingleInstance, WithoutARuntimeFolderClocksMeetInAFolderOfTheirOwnInTheTemporaryFolder)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));

    Start first, second;
    ASSERT_EQ(first.claim(at("program/kiro-clock.ini")), Claim::Ours);
    EXPECT_EQ(second.claim(at("program/kiro-clock.ini")), Claim::HandedOver);
    EXPECT_EQ(first.laterStarts, 1);
    const QFileInfo folder(temp.filePath("kiro-clock-" + QString::number(::getuid())));
    ASSERT_TRUE(folder.isDir());
    EXPECT_EQ(folder.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::Permissions())
        << "others may reach the folder";
}

// Someone else may have made the folder first, to catch or block the clocks: then no guard is
// better than a shared one, and the clock starts as it always did.
TEST_F(SingleInstance, AFolderOthersMayWriteIsNotTrusted)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QString folder = temp.filePath("kiro-clock-" + QString::number(::getuid()));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::Permissions(0x7777)));

    Start first, second;
    EXPECT_EQ(first.claim(at("program/kiro-clock.ini")), Claim::Ours);
    EXPECT_EQ(second.claim(at("program/kiro-clock.ini")), Claim::Ours);
    EXPECT_TRUE(QDir(folder).isEmpty()) << "files were left in the untrusted folder";
}

// Another user's files, made as that user would: possible only for root here.
constexpr uid_t kAnotherUser = 65534;

bool GiveToAnotherUser(const QString &path)
{
    return ::lchown(QFile::encodeName(path).constData(), kAnotherUser, kAnotherUser) == 0;
}

// The runtime folder as a hostile or broken session leaves it. Every row keeps one clock to the file,
// meeting in the per-user folder of the temporary folder instead.
struct RuntimeCase {
    const char *name;
    std::function<bool(const QString &folder, std::string *why)> spoil;
};

void PrintTo(const RuntimeCase &c, std::ostream *os) { *os << c.name; }

class UntrustedRuntime : public SingleInstance, public ::testing::WithParamInterface<RuntimeCase> {
protected:
    QTemporaryDir temp;
    QString spoilt;
    void TearDown() override
    {
        if (!spoilt.isEmpty())
            ::system(("chattr -i '" + spoilt + "' 2>/dev/null").toLocal8Bit().constData());
        SingleInstance::TearDown();
    }
};

TEST_P(UntrustedRuntime, IsPassedOverForThePerUserFolder)
{
    ASSERT_TRUE(temp.isValid());
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    std::string why;
    spoilt = runtime.path();
    if (!GetParam().spoil(runtime.path(), &why))
        GTEST_SKIP() << why;
    const QStringList before = QDir(runtime.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

    Start first, second;
    ASSERT_EQ(first.claim(at("program/kiro-clock.ini")), Claim::Ours);
    EXPECT_EQ(second.claim(at("program/kiro-clock.ini")), Claim::HandedOver) << "two clocks on one file";
    EXPECT_EQ(first.laterStarts, 1);
    EXPECT_EQ(QDir(runtime.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before)
        << "the clock used the runtime folder";
    EXPECT_FALSE(QDir(temp.filePath("kiro-clock-" + QString::number(::getuid()))).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UntrustedRuntime,
    ::testing::Values(
        RuntimeCase{"others_may_read",
                    [](const QString &folder, std::string *) {
                        return ::chmod(QFile::encodeName(folder), 0755) == 0;
                    }},
        // the lock and the socket of another user, made first in a folder anyone may write
        RuntimeCase{
            "another_users_lock_and_socket_in_a_shared_folder",
            [](const QString &folder, std::string *why) {
                if (::chmod(QFile::encodeName(folder), 01777) != 0)
                    return false;
                QFile lock(folder + "/planted.lock");
                QLocalServer socket;
                if (!lock.open(QIODevice::WriteOnly) || !socket.listen(folder + "/planted.socket"))
                    return false;
                for (const QString &name : {folder + "/planted.lock", folder + "/planted.socket", folder})
                    if (!GiveToAnotherUser(name)) {
                        *why = "cannot make files of another user here (chown needs root)";
                        return false;
                    }
                return true;
            }},
        // the user's own, mode 0700, but nothing can be written there
        RuntimeCase{"immutable",
                    [](const QString &folder, std::string *why) {
                        if (::getuid() != 0) {
                            *why = "chattr +i needs root";
                            return false;
                        }
                        const int status =
                            ::system(("chattr +i '" + folder + "' 2>/dev/null").toLocal8Bit().constData());
                        if (status != 0)
                            *why = "this file system has no immutable folders (chattr +i failed)";
                        return status == 0;
                    }}),
    [](const auto &row) { return std::string(row.param.name); });

// Neither folder can be trusted: a clock all the same, and one line that says so.
TEST_F(SingleInstance, WithNoFolderToTrustTheClockStartsAndSaysSoInOneLine)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()), 0777), 0);
    const QString fallback = temp.filePath("kiro-clock-" + QString::number(::getuid()));
    ASSERT_TRUE(QDir().mkdir(fallback));
    ASSERT_EQ(::chmod(QFile::encodeName(fallback), 0770), 0);

    Start first;
    ::testing::internal::CaptureStderr();
    const Claim claim = first.claim(at("program/kiro-clock.ini"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(claim, Claim::Ours);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("starting without the one-clock check"), std::string::npos) << said;
}

// With no bus address the clock takes the user's own bus socket, or none: never one D-Bus starts.
struct BusCase {
    const char *name;
    const char *address;  // in the environment before; null: unset
    enum { Nothing, Socket, File, AnotherUsersSocket } runtimeBus;
    const char *want;  // %r stands for the runtime folder
};

void PrintTo(const BusCase &c, std::ostream *os) { *os << c.name; }

class BusChoice : public SingleInstance, public ::testing::WithParamInterface<BusCase> {
protected:
    QByteArray savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    void TearDown() override
    {
        Restore("DBUS_SESSION_BUS_ADDRESS", savedAddress);
        SingleInstance::TearDown();
    }
};

TEST_P(BusChoice, NeverHasABusStarted)
{
    const BusCase &c = GetParam();
    const QString socket = runtime.filePath("bus");
    std::unique_ptr<QLocalServer> server;
    if (c.runtimeBus == BusCase::Socket || c.runtimeBus == BusCase::AnotherUsersSocket) {
        server = std::make_unique<QLocalServer>();
        ASSERT_TRUE(server->listen(socket));
        if (c.runtimeBus == BusCase::AnotherUsersSocket && !GiveToAnotherUser(socket))
            GTEST_SKIP() << "cannot make a socket of another user here (chown needs root)";
    } else if (c.runtimeBus == BusCase::File) {
        QFile file(socket);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    if (c.address)
        qputenv("DBUS_SESSION_BUS_ADDRESS", c.address);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    platform::ChooseSessionBus();
    EXPECT_EQ(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"),
              QString(c.want).replace("%r", runtime.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, BusChoice,
    ::testing::Values(BusCase{"address_given", "unix:path=/elsewhere", BusCase::Socket,
                              "unix:path=/elsewhere"},
                      BusCase{"users_own_socket", nullptr, BusCase::Socket, "unix:path=%r/bus"},
                      BusCase{"no_socket", nullptr, BusCase::Nothing, "disabled:"},
                      BusCase{"a_plain_file", nullptr, BusCase::File, "disabled:"},
                      BusCase{"another_users_socket", nullptr, BusCase::AnotherUsersSocket, "disabled:"},
                      BusCase{"empty_address", "", BusCase::Nothing, "disabled:"}),
    [](const auto &row) { return std::string(row.param.name); });

}  // namespace
