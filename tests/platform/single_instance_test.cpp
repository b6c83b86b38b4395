// One clock for each settings file, on real files and sockets: which paths name the same file, and
// where clocks meet when the session has no runtime folder. Both claims run in this process: the
// second one's wait for an answer runs the event loop, which lets the first one answer.
#include "platform/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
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

}  // namespace
