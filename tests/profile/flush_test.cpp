// A save reaches the disk before it takes the old file's place: runs with sync_shim preloaded, which
// notes the process's fdatasync and rename calls and can make the flush fail.
#include "profile_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

using profile_test::bytesOf;
using profile_test::InFolder;
using profile_test::text;

namespace {

constexpr std::string_view kOldFile = "[位置]\nよこ=3000\nたて=1500\n";

class FlushTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running. Without the shim's log calls() would
        // be empty, and the search for fdatasync would fail whatever the profile did.
        if (qEnvironmentVariableIsEmpty("KIRO_SHIM_LOG"))
            GTEST_SKIP() << "run through ctest, which preloads sync_shim and names its log";
        // Entries from an earlier test must not count: an old rename in the log would fail the
        // check that a failed flush is followed by none.
        QFile::remove(qEnvironmentVariable("KIRO_SHIM_LOG"));
        folder.put(bytesOf(kOldFile));
    }
    // The variable belongs to the whole process, so it is cleared lest the next test's flush fail
    // too.
    void TearDown() override { qunsetenv("KIRO_SHIM_FAIL_SYNC"); }

    QStringList calls() const
    {
        QFile log(qEnvironmentVariable("KIRO_SHIM_LOG"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QStringList leftovers() const
    {
        // folder.path() names the settings file, hence the step up to its folder. Hidden files are
        // listed because a temporary may begin with a dot.
        return QDir(QFileInfo(folder.path()).absolutePath())
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    InFolder folder;
};

TEST_F(FlushTest, TheNewBytesAreFlushedBeforeTheyReplaceTheFile)
{
    ASSERT_TRUE(folder.profile().writeString(text("位置"), text("よこ"), "945", folder.path()));
    EXPECT_EQ(folder.contents(), bytesOf("[位置]\nよこ=945\nたて=1500\n"));
    const QStringList made = calls();
    const qsizetype sync = made.indexOf("fdatasync");
    ASSERT_GE(sync, 0) << "never flushed: " << made.join(' ').toStdString();
    // A missing rename fails here as well: indexOf then gives -1, which is below any sync that
    // passed the check above.
    EXPECT_LT(sync, made.indexOf("rename")) << made.join(' ').toStdString();
}

TEST_F(FlushTest, AFailedFlushKeepsTheOldFileAndLeavesNoTemporary)
{
    qputenv("KIRO_SHIM_FAIL_SYNC", "1");
    EXPECT_FALSE(folder.profile().writeString(text("位置"), text("よこ"), "945", folder.path()));
    EXPECT_EQ(folder.contents(), bytesOf(kOldFile));
    EXPECT_EQ(leftovers(), QStringList{"kiro-clock.ini"});
    EXPECT_FALSE(calls().contains("rename")) << "the unflushed file took the old one's place";
}

}  // namespace
