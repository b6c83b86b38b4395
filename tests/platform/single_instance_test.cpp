// One clock for each settings file, on real files and sockets: which paths name the same file, where
// clocks meet when the session has no runtime folder or none to trust, and what each end leaves
// behind. The claims of one test run in this process, where the second one's wait for an answer runs
// the event loop, which lets the first one answer; the ends are those of a stand-in process that
// claims as the clock does (claim_holder). Rows that make files of another user need root and are
// named AsRoot; rows on an immutable folder are named Immutable.
#include "platform/platform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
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

// Everything in a folder, sockets and hidden files included.
QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
}

// A socket listening at `name` in `folder`, bound through a descriptor of the folder so that the
// folder's path may be as long as it likes.
class ListeningSocket {
public:
    ListeningSocket(const QString &folder, const char *name)
    {
        const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d/%s", dir, name);
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        listening = dir >= 0 && fd >= 0 &&
                    ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
                    ::listen(fd, 4) == 0;
        if (dir >= 0)
            ::close(dir);
    }
    ~ListeningSocket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool listening = false;

private:
    int fd = -1;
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
    EXPECT_EQ(Entries(folder.filePath()).size(), 2) << Entries(folder.filePath()).join(' ').toStdString();
}

// A socket's address holds 107 bytes; the folders it lives in may have longer paths than that.
TEST_F(SingleInstance, FoldersOfLongPathsStillMeet)
{
    const QString deep = runtime.filePath(QString(60, 'r') + '/' + QString(60, 'u'));
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QFile::setPermissions(deep, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    for (const bool inTheTemporaryFolder : {false, true}) {
        SCOPED_TRACE(inTheTemporaryFolder ? "in the temporary folder" : "in the runtime folder");
        if (inTheTemporaryFolder) {
            qunsetenv("XDG_RUNTIME_DIR");
            qputenv("TMPDIR", QFile::encodeName(deep));
        } else {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(deep));
        }
        const QString where =
            inTheTemporaryFolder ? deep + "/kiro-clock-" + QString::number(::getuid()) : deep;
        Start first, second;
        ASSERT_EQ(first.claim(at("program/kiro-clock.ini")), Claim::Ours);
        EXPECT_EQ(second.claim(at("program/kiro-clock.ini")), Claim::HandedOver);
        EXPECT_EQ(first.laterStarts, 1);
        EXPECT_EQ(Entries(where).size(), 2) << "not met in " << where.toStdString();
    }
}

// Someone else may have made the folder first, to catch or block the clocks: the clocks meet by a
// socket name that owns no file instead, and leave nothing in the folder.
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
    EXPECT_EQ(second.claim(at("program/kiro-clock.ini")), Claim::HandedOver);
    EXPECT_EQ(first.laterStarts, 1);
    EXPECT_TRUE(Entries(folder).isEmpty()) << "files were left in the untrusted folder";
}

// Neither folder can be trusted: the clocks still meet, without a word, and other files still have
// clocks of their own.
TEST_F(SingleInstance, WithNoFolderToTrustClocksStillMeet)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()), 0777), 0);
    const QString fallback = temp.filePath("kiro-clock-" + QString::number(::getuid()));
    ASSERT_TRUE(QDir().mkdir(fallback));
    ASSERT_EQ(::chmod(QFile::encodeName(fallback), 0770), 0);

    Start first, second, other;
    ::testing::internal::CaptureStderr();
    const Claim claims[] = {first.claim(at("program/kiro-clock.ini")),
                            second.claim(at("linked/kiro-clock.ini")),
                            other.claim(at("copy/kiro-clock.ini"))};
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(claims[0], Claim::Ours);
    EXPECT_EQ(claims[1], Claim::HandedOver) << "two clocks on one file";
    EXPECT_EQ(claims[2], Claim::Ours) << "another file's clock handed over";
    EXPECT_EQ(first.laterStarts, 1);
    EXPECT_EQ(said, "");
    EXPECT_TRUE(Entries(runtime.path()).isEmpty() && Entries(fallback).isEmpty());

    // The name goes with its clock.
    first.instance.reset();
    Start third;
    EXPECT_EQ(third.claim(at("program/kiro-clock.ini")), Claim::Ours);
}

// Another user, as far as root can become one here.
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
    const QStringList before = Entries(runtime.path());

    Start first, second;
    ASSERT_EQ(first.claim(at("program/kiro-clock.ini")), Claim::Ours);
    EXPECT_EQ(second.claim(at("program/kiro-clock.ini")), Claim::HandedOver) << "two clocks on one file";
    EXPECT_EQ(first.laterStarts, 1);
    EXPECT_EQ(Entries(runtime.path()), before) << "the clock used the runtime folder";
    EXPECT_FALSE(QDir(temp.filePath("kiro-clock-" + QString::number(::getuid()))).isEmpty());
}

std::string RuntimeRowName(const ::testing::TestParamInfo<RuntimeCase> &row) { return row.param.name; }

INSTANTIATE_TEST_SUITE_P(Folders, UntrustedRuntime,
                         ::testing::Values(RuntimeCase{"others_may_read",
                                                       [](const QString &folder, std::string *) {
                                                           return ::chmod(QFile::encodeName(folder), 0755) ==
                                                                  0;
                                                       }}),
                         RuntimeRowName);

// The lock and the socket of another user, made first in a folder anyone may write.
INSTANTIATE_TEST_SUITE_P(
    FoldersAsRoot, UntrustedRuntime,
    ::testing::Values(RuntimeCase{
        "another_users_lock_and_socket_in_a_shared_folder",
        [](const QString &folder, std::string *why) {
            if (::geteuid() != 0) {
                *why = "needs root, to make files of another user";
                return false;
            }
            if (::chmod(QFile::encodeName(folder), 01777) != 0)
                return false;
            QFile lock(folder + "/planted.lock");
            static std::unique_ptr<ListeningSocket> socket;
            socket = std::make_unique<ListeningSocket>(folder, "planted.socket");
            if (!lock.open(QIODevice::WriteOnly) || !socket->listening)
                return false;
            for (const QString &name : {folder + "/planted.lock", folder + "/planted.socket", folder})
                if (!GiveToAnotherUser(name)) {
                    *why = "root here cannot make files of another user (chown failed)";
                    return false;
                }
            return true;
        }}),
    RuntimeRowName);

// The user's own, mode 0700, but nothing can be written there.
INSTANTIATE_TEST_SUITE_P(Immutable, UntrustedRuntime,
                         ::testing::Values(RuntimeCase{
                             "immutable",
                             [](const QString &folder, std::string *why) {
                                 if (::geteuid() != 0) {
                                     *why = "chattr +i needs root";
                                     return false;
                                 }
                                 const int status = ::system(
                                     ("chattr +i '" + folder + "' 2>/dev/null").toLocal8Bit().constData());
                                 if (status != 0)
                                     *why = "this file system has no immutable folders (chattr +i failed)";
                                 return status == 0;
                             }}),
                         RuntimeRowName);

// The meeting names that sockets of this process have bound, as the kernel lists them: other
// processes (other tests among them) may have names of their own.
QSet<QByteArray> OurMeetingNames()
{
    QSet<QByteArray> ours;
    for (const QFileInfo &fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = fd.symLinkTarget();  // socket:[inode], made absolute
        if (target.contains("socket:["))
            ours.insert(target.section('[', 1).section(']', 0, 0).toLatin1());
    }
    QFile list("/proc/net/unix");
    QSet<QByteArray> names;
    if (!list.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray &line : list.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 8 && fields[7].startsWith("@kiro-clock-") && ours.contains(fields[6]))
            names.insert(fields[7].mid(1));
    }
    return names;
}

sockaddr_un AbstractAddress(const QByteArray &name, socklen_t *length)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    *length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    return address;
}

// A child process of another user that runs `as` and reports one byte; it is ended when it goes.
class AnotherUser {
public:
    explicit AnotherUser(const std::function<char()> &as)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::close(ends[0]);
            ::alarm(30);
            char result = 'u';
            if (::setgroups(0, nullptr) == 0 && ::setgid(kAnotherUser) == 0 && ::setuid(kAnotherUser) == 0)
                result = as();
            (void)::write(ends[1], &result, 1);
            ::pause();  // holds what it made until it is killed, or the alarm goes
            ::_exit(0);
        }
        ::close(ends[1]);
        report = ends[0];
    }
    ~AnotherUser()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (report >= 0)
            ::close(report);
    }
    // The child's byte, running the event loop meanwhile; 0 when none came in time.
    char result(int timeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            pollfd ready{report, POLLIN, 0};
            if (::poll(&ready, 1, 0) == 1) {
                char got = 0;
                return ::read(report, &got, 1) == 1 ? got : 0;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        return 0;
    }

private:
    pid_t pid = -1;
    int report = -1;
};

class SingleInstanceAsRoot : public SingleInstance {
protected:
    QTemporaryDir temp;
    void SetUp() override
    {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root, to run a process of another user";
        }
        SingleInstance::SetUp();
        ASSERT_TRUE(temp.isValid());
        // No folder to trust: the clocks meet by name.
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        const QString fallback = temp.filePath("kiro-clock-" + QString::number(::getuid()));
        ASSERT_TRUE(QDir().mkdir(fallback));
        if (!GiveToAnotherUser(fallback)) {
            GTEST_SKIP() << "root here cannot make files of another user (chown failed)";
        }
    }
    // The name the clock of the file meets by, as it binds it.
    QByteArray MeetingNameOf(const QString &settingsPath)
    {
        Start probe;
        if (probe.claim(settingsPath) != Claim::Ours)
            return {};
        const QSet<QByteArray> names = OurMeetingNames();
        return names.size() == 1 ? *names.begin() : QByteArray();
    }
};

// Anyone may bind a name: one held by another user is no clock of ours, whatever it answers.
TEST_F(SingleInstanceAsRoot, AMeetingNameHeldByAnotherUserIsNotTrusted)
{
    const QByteArray name = MeetingNameOf(at("program/kiro-clock.ini"));
    ASSERT_FALSE(name.isEmpty()) << "no meeting name was bound";
    AnotherUser squatter([&] {
        socklen_t length = 0;
        const sockaddr_un address = AbstractAddress(name, &length);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound =
            ::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0 && ::listen(fd, 4) == 0;
        return bound ? 'b' : 'x';
    });
    ASSERT_EQ(squatter.result(5000), 'b') << "the other user could not bind the name";

    Start first;
    ::testing::internal::CaptureStderr();
    const Claim claim = first.claim(at("program/kiro-clock.ini"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(claim, Claim::Ours) << "got " << ToString(claim);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("starting without the one-clock check"), std::string::npos) << said;
}

// Nor may another user's start bring a clock to the front.
TEST_F(SingleInstanceAsRoot, AnotherUsersStartIsNotAnswered)
{
    const QByteArray name = MeetingNameOf(at("program/kiro-clock.ini"));
    ASSERT_FALSE(name.isEmpty()) << "no meeting name was bound";
    Start clock;
    ASSERT_EQ(clock.claim(at("program/kiro-clock.ini")), Claim::Ours);
    AnotherUser caller([&] {
        socklen_t length = 0;
        const sockaddr_un address = AbstractAddress(name, &length);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0)
            return 'x';
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 3000) != 1)
            return 't';
        char said[16];
        return ::read(fd, said, sizeof said) > 0 ? 'r' : 'c';
    });
    EXPECT_EQ(caller.result(6000), 'c') << "x: could not connect, t: no answer, r: answered";
    EXPECT_EQ(clock.laterStarts, 0);
    Start again;
    EXPECT_EQ(again.claim(at("program/kiro-clock.ini")), Claim::HandedOver) << "the user's own start";
    EXPECT_EQ(clock.laterStarts, 1);
}

// A stand-in clock in a process of its own, for its ends.
class Holder {
public:
    explicit Holder(const QString &settingsPath, bool windowUp = false)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{settingsPath};
        if (windowUp)
            arguments << "window";
        process.start(KIRO_CLAIM_HOLDER, arguments);
    }
    ~Holder()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
    // Its next line: the claim first, then "later start" for each.
    QByteArray line(int timeoutMs = 10000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!process.canReadLine() && !deadline.hasExpired() && process.state() != QProcess::NotRunning)
            process.waitForReadyRead(50);
        return process.canReadLine() ? process.readLine().trimmed() : QByteArray("(nothing)");
    }
    void end() { process.write("end\n"); }
    bool signal(int number) { return ::kill(pid_t(process.processId()), number) == 0; }
    // The exit status, or nothing when it did not end in time or ended by a signal.
    std::optional<int> ended(int timeoutMs = 5000)
    {
        if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit)
            return std::nullopt;
        return process.exitCode();
    }

private:
    QProcess process;
};

struct EndCase {
    const char *name;
    bool windowUp;
    std::function<void(Holder &)> end;
};

void PrintTo(const EndCase &c, std::ostream *os) { *os << c.name; }

class Ends : public SingleInstance, public ::testing::WithParamInterface<EndCase> {};

TEST_P(Ends, LeaveNothingInTheFolder)
{
    Holder clock(at("program/kiro-clock.ini"), GetParam().windowUp);
    ASSERT_EQ(clock.line(), "ours");
    ASSERT_EQ(Entries(runtime.path()).size(), 2)
        << "no lock and socket while it runs: " << Entries(runtime.path()).join(' ').toStdString();
    GetParam().end(clock);
    EXPECT_EQ(clock.ended(), std::optional<int>(0));
    EXPECT_EQ(Entries(runtime.path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Ways, Ends,
                         ::testing::Values(EndCase{"exit_or_close", true, [](Holder &h) { h.end(); }},
                                           EndCase{"sigterm_while_starting", false,
                                                   [](Holder &h) { h.signal(SIGTERM); }},
                                           EndCase{"sigterm", true, [](Holder &h) { h.signal(SIGTERM); }},
                                           EndCase{"sigint", true, [](Holder &h) { h.signal(SIGINT); }},
                                           EndCase{"sighup", true, [](Holder &h) { h.signal(SIGHUP); }}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(SingleInstance, AClockKilledWithSignalNineIsCleanedUpAfterByTheNext)
{
    {
        Holder killed(at("program/kiro-clock.ini"));
        ASSERT_EQ(killed.line(), "ours");
        ASSERT_TRUE(killed.signal(SIGKILL));
        EXPECT_EQ(killed.ended(), std::nullopt);
    }
    ASSERT_EQ(Entries(runtime.path()).size(), 2) << "a killed clock cannot remove its files";
    Holder next(at("program/kiro-clock.ini"));
    ASSERT_EQ(next.line(), "ours");
    Start later;
    EXPECT_EQ(later.claim(at("program/kiro-clock.ini")), Claim::HandedOver);
    EXPECT_EQ(next.line(), "later start");
    next.end();
    EXPECT_EQ(next.ended(), std::optional<int>(0));
    EXPECT_EQ(Entries(runtime.path()), QStringList());
}

// Starts that come as the clock ends either hand over to it or make one new clock between them,
// and the end of the first never takes the new clock's files away.
TEST_F(SingleInstance, StartsRacingAnEndMakeOneClockThatKeepsItsFiles)
{
    const QString file = at("program/kiro-clock.ini");
    auto clock = std::make_unique<Holder>(file);
    ASSERT_EQ(clock->line(), "ours");
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<Holder>> starts;
        for (int i = 0; i < 3; ++i)
            starts.push_back(std::make_unique<Holder>(file));
        QThread::msleep(unsigned(round) * 5);  // before, during and after their claims
        ASSERT_TRUE(clock->signal(SIGTERM));
        ASSERT_EQ(clock->ended(), std::optional<int>(0));
        std::unique_ptr<Holder> next;
        for (std::unique_ptr<Holder> &start : starts) {
            const QByteArray said = start->line();
            if (said == "ours") {
                EXPECT_FALSE(next) << "two clocks on one file";
                next = std::move(start);
            } else {
                EXPECT_EQ(said, "handed over");
            }
        }
        if (!next) {  // all asked just before the end
            next = std::make_unique<Holder>(file);
            ASSERT_EQ(next->line(), "ours");
        }
        Start later;
        ASSERT_EQ(later.claim(file), Claim::HandedOver)
            << "the new clock lost its files: " << Entries(runtime.path()).join(' ').toStdString();
        EXPECT_EQ(next->line(), "later start");
        clock = std::move(next);
    }
    clock->end();
    EXPECT_EQ(clock->ended(), std::optional<int>(0));
    EXPECT_EQ(Entries(runtime.path()), QStringList());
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
    std::unique_ptr<ListeningSocket> server;
    if (c.runtimeBus == BusCase::AnotherUsersSocket && ::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to make a socket of another user";
    }
    if (c.runtimeBus == BusCase::Socket || c.runtimeBus == BusCase::AnotherUsersSocket) {
        server = std::make_unique<ListeningSocket>(runtime.path(), "bus");
        ASSERT_TRUE(server->listening);
        if (c.runtimeBus == BusCase::AnotherUsersSocket && !GiveToAnotherUser(socket)) {
            GTEST_SKIP() << "root here cannot make files of another user (chown failed)";
        }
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

std::string BusRowName(const ::testing::TestParamInfo<BusCase> &row) { return row.param.name; }

INSTANTIATE_TEST_SUITE_P(Sessions, BusChoice,
                         ::testing::Values(BusCase{"address_given", "unix:path=/elsewhere", BusCase::Socket,
                                                   "unix:path=/elsewhere"},
                                           BusCase{"users_own_socket", nullptr, BusCase::Socket,
                                                   "unix:path=%r/bus"},
                                           BusCase{"no_socket", nullptr, BusCase::Nothing, "disabled:"},
                                           BusCase{"a_plain_file", nullptr, BusCase::File, "disabled:"},
                                           BusCase{"empty_address", "", BusCase::Nothing, "disabled:"}),
                         BusRowName);

INSTANTIATE_TEST_SUITE_P(SessionsAsRoot, BusChoice,
                         ::testing::Values(BusCase{"another_users_socket", nullptr,
                                                   BusCase::AnotherUsersSocket, "disabled:"}),
                         BusRowName);

}  // namespace
