// A save through a symbolic link: made only when no other user could have changed where the link
// leads, and never through a link swapped in after the file to replace was found. A refused save
// says so in one line and leaves every file as it was.
#include "profile/file_replace.h"
#include "profile_files.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using profile_test::InFolder;

namespace {

constexpr char kBefore[] = "[a]\nk=1\n";
constexpr char kVictim[] = "[secret]\nkept=1\n";
const QString kDefault = QStringLiteral("(default)");

// The user nobody, for files and folders that are someone else's; only the superuser can make them.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

QByteArray nameOf(const QString &path) { return QFile::encodeName(path); }

void makeFolder(const QString &path, mode_t mode)
{
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_EQ(::chmod(nameOf(path), mode), 0);
}

void makeLink(const char *to, const QString &at) { ASSERT_EQ(::symlink(to, nameOf(at)), 0); }

void giveAway(const QString &path) { ASSERT_EQ(::lchown(nameOf(path), kOtherUser, kOtherGroup), 0); }

// Whether some user other than this one and root could change what a folder holds: a test folder
// below such a folder makes every link in it one that must be refused.
bool othersCanChangeFolder(const QString &folder)
{
    struct stat info {};
    if (::stat(nameOf(folder), &info) != 0)
        return true;
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return true;
    return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0;
}

// Why no link in the test's folder can be followed, if none can.
std::optional<std::string> linksRefusedIn(const InFolder &folder)
{
    for (QString at = QFileInfo(folder.path(".")).canonicalFilePath(); !at.isEmpty();) {
        if (othersCanChangeFolder(at))
            return at.toStdString() + " above the test's folder can be changed by other users, so every "
                                      "link below it is refused: set TMPDIR to a folder of your own";
        if (at == "/")
            break;
        at = QFileInfo(at).path();
    }
    return std::nullopt;
}

// ---- which links a save follows ----

// In the test's folder: the settings path is "kiro-clock.ini"; each row builds what it leads to.
using Setup = void (*)(const InFolder &);

struct LinkRow {
    std::string name;
    Setup setup;
    const char *path;     // the settings path, under the test's folder
    const char *written;  // where the save lands when made, under the test's folder; nullptr: refused
    bool byRoot = false;  // only root can set it up
};

void PrintTo(const LinkRow &row, std::ostream *os) { *os << row.name; }

void intoOwnFolder(const InFolder &f)
{
    makeFolder(f.path("mine"), 0755);
    f.put(kBefore, f.path("mine/real.ini"));
    makeLink("mine/real.ini", f.path());
}
void intoFolderOthersCanWrite(const InFolder &f)
{
    makeFolder(f.path("open"), 0777);
    f.put(kBefore, f.path("open/real.ini"));
    makeLink("open/real.ini", f.path());
}
void intoFolderItsGroupCanWrite(const InFolder &f)
{
    makeFolder(f.path("shared"), 0775);
    f.put(kBefore, f.path("shared/real.ini"));
    makeLink("shared/real.ini", f.path());
}
void intoStickyFolder(const InFolder &f)
{
    makeFolder(f.path("sticky"), 01777);
    f.put(kBefore, f.path("sticky/real.ini"));
    makeLink("sticky/real.ini", f.path());
}
void linkInFolderOthersCanWrite(const InFolder &f)
{
    makeFolder(f.path("open"), 0777);
    f.put(kBefore, f.path("real.ini"));
    makeLink("../real.ini", f.path("open/kiro-clock.ini"));
}
void throughFolderLinkIntoOpenFolder(const InFolder &f)
{
    makeFolder(f.path("open"), 0777);
    f.put(kBefore, f.path("open/kiro-clock.ini"));
    makeLink("open", f.path("sub"));
}
void toFileOthersCanWrite(const InFolder &f)
{
    f.put(kBefore, f.path("real.ini"));
    ASSERT_EQ(::chmod(nameOf(f.path("real.ini")), 0666), 0);
    makeLink("real.ini", f.path());
}
void danglingIntoOpenFolder(const InFolder &f)
{
    makeFolder(f.path("open"), 0777);
    makeLink("open/real.ini", f.path());
}
void throughDotDot(const InFolder &f)
{
    makeFolder(f.path("mine"), 0755);
    f.put(kBefore, f.path("real.ini"));
    makeLink("mine/../real.ini", f.path());
}
void chainOfLinks(const InFolder &f)
{
    makeFolder(f.path("mine"), 0755);
    f.put(kBefore, f.path("mine/real.ini"));
    makeLink("real.ini", f.path("mine/second"));
    makeLink("mine/second", f.path());
}
void chainEndingInOpenFolder(const InFolder &f)
{
    makeFolder(f.path("open"), 0777);
    f.put(kBefore, f.path("open/real.ini"));
    makeLink("open/real.ini", f.path("second"));
    makeLink("second", f.path());
}
void intoAnotherUsersFolder(const InFolder &f)
{
    makeFolder(f.path("theirs"), 0755);
    f.put(kBefore, f.path("theirs/kiro.ini"));
    giveAway(f.path("theirs/kiro.ini"));
    giveAway(f.path("theirs"));
    makeLink("theirs/kiro.ini", f.path());
}
void linkOfAnotherUser(const InFolder &f)
{
    f.put(kBefore, f.path("real.ini"));
    makeLink("real.ini", f.path());
    giveAway(f.path());
}
void toAnotherUsersFile(const InFolder &f)
{
    f.put(kBefore, f.path("real.ini"));
    giveAway(f.path("real.ini"));
    makeLink("real.ini", f.path());
}
void intoAnotherUsersStickyFolder(const InFolder &f)
{
    intoStickyFolder(f);
    giveAway(f.path("sticky"));
}

const LinkRow kLinkRows[] = {
    {"IntoOwnFolder", intoOwnFolder, "kiro-clock.ini", "mine/real.ini"},
    {"ThroughDotDot", throughDotDot, "kiro-clock.ini", "real.ini"},
    {"ChainOfLinks", chainOfLinks, "kiro-clock.ini", "mine/real.ini"},
    // Sticky: others may add files, not rename or remove ours (as in /tmp).
    {"IntoStickyFolder", intoStickyFolder, "kiro-clock.ini", "sticky/real.ini"},
    {"IntoFolderOthersCanWrite", intoFolderOthersCanWrite, "kiro-clock.ini", nullptr},
    {"IntoFolderItsGroupCanWrite", intoFolderItsGroupCanWrite, "kiro-clock.ini", nullptr},
    {"LinkInFolderOthersCanWrite", linkInFolderOthersCanWrite, "open/kiro-clock.ini", nullptr},
    {"ThroughFolderLinkIntoOpenFolder", throughFolderLinkIntoOpenFolder, "sub/kiro-clock.ini", nullptr},
    {"ChainEndingInOpenFolder", chainEndingInOpenFolder, "kiro-clock.ini", nullptr},
    {"ToFileOthersCanWrite", toFileOthersCanWrite, "kiro-clock.ini", nullptr},
    {"DanglingIntoOpenFolder", danglingIntoOpenFolder, "kiro-clock.ini", nullptr},
    {"ByRootIntoAnotherUsersFolder", intoAnotherUsersFolder, "kiro-clock.ini", nullptr, true},
    {"ByRootLinkOfAnotherUser", linkOfAnotherUser, "kiro-clock.ini", nullptr, true},
    {"ByRootToAnotherUsersFile", toAnotherUsersFile, "kiro-clock.ini", nullptr, true},
    {"ByRootIntoAnotherUsersStickyFolder", intoAnotherUsersStickyFolder, "kiro-clock.ini", nullptr, true},
};

// Every regular file under the folder, by path, with its bytes.
std::map<QString, QByteArray> filesUnder(const InFolder &folder)
{
    std::map<QString, QByteArray> files;
    const QString root = folder.path(".");
    QStringList pending{root};
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeFirst());
        for (const QFileInfo &entry :
             dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (entry.isSymLink())
                continue;
            if (entry.isDir())
                pending.push_back(entry.filePath());
            else
                files[QDir(root).relativeFilePath(entry.filePath())] = *folder.contents(entry.filePath());
        }
    }
    return files;
}

class SaveThroughLink : public testing::TestWithParam<LinkRow> {};

TEST_P(SaveThroughLink, SavesOnlyWhereNoOtherUserCouldHavePointedIt)
{
    const LinkRow &row = GetParam();
    if (row.byRoot && ::geteuid() != 0)
        GTEST_SKIP() << "only root can make files and folders another user owns";
    InFolder folder;
    if (const std::optional<std::string> why = linksRefusedIn(folder); why && row.written)
        GTEST_SKIP() << *why;
    row.setup(folder);
    if (HasFatalFailure())
        return;
    const QString path = folder.path(row.path);
    const auto before = filesUnder(folder);
    // Reading is not writing: a link is read through wherever it leads.
    const QString readBefore = folder.profile().readString("a", "k", kDefault, path);

    testing::internal::CaptureStderr();
    const bool saved = folder.profile().writeString("a", "k", "written", path);
    const std::string said = testing::internal::GetCapturedStderr();

    auto expected = before;
    if (row.written) {
        EXPECT_TRUE(saved);
        EXPECT_EQ(said, "");
        expected[row.written] = "[a]\nk=written\n";
        EXPECT_TRUE(QFileInfo(path).isSymLink()) << "the link itself was replaced";
    } else {
        EXPECT_FALSE(saved);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("not saved to " + path.toStdString()), std::string::npos) << said;
    }
    EXPECT_EQ(filesUnder(folder), expected);
    EXPECT_EQ(folder.profile().readString("a", "k", kDefault, path), row.written ? "written" : readBefore);
}
INSTANTIATE_TEST_SUITE_P(Links, SaveThroughLink, testing::ValuesIn(kLinkRows),
                         [](const auto &row) { return row.param.name; });

// ---- a link swapped in once the file to replace was found ----

class SwappedLink : public testing::Test {
protected:
    void SetUp() override
    {
        makeFolder(folder.path("mine"), 0755);
        makeFolder(folder.path("victims"), 0755);
        folder.put(kBefore, folder.path("mine/kiro-clock.ini"));
        folder.put(kVictim, folder.path("victims/kiro-clock.ini"));
    }
    QByteArray victim() const { return folder.contents(folder.path("victims/kiro-clock.ini")).value_or(""); }

    InFolder folder;
};

TEST_F(SwappedLink, TheFileSwappedForALinkIsReplacedNotWrittenThrough)
{
    const QString path = folder.path("mine/kiro-clock.ini");
    std::optional<ini::WriteTarget> target = ini::findWriteTarget(path);
    ASSERT_TRUE(target);
    ASSERT_EQ(::unlink(nameOf(path)), 0);
    makeLink("../victims/kiro-clock.ini", path);

    testing::internal::CaptureStderr();
    errno = 0;
    EXPECT_LT(ini::openTarget(*target).get(), 0) << "read through the swapped link";
    EXPECT_EQ(errno, ELOOP);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("not saved to "), std::string::npos) << said;
    // The save may replace the link in the folder it found, never the file the link leads to.
    EXPECT_TRUE(ini::replaceFile(*target, "[a]\nk=2\n", std::nullopt));
    EXPECT_EQ(victim(), kVictim);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(folder.contents(path), QByteArray("[a]\nk=2\n"));
}

TEST_F(SwappedLink, AFolderSwappedForALinkIsNotEntered)
{
    const QString path = folder.path("mine/kiro-clock.ini");
    std::optional<ini::WriteTarget> target = ini::findWriteTarget(path);
    ASSERT_TRUE(target);
    ASSERT_TRUE(QDir().rename(folder.path("mine"), folder.path("moved")));
    makeLink("victims", folder.path("mine"));

    EXPECT_TRUE(ini::replaceFile(*target, "[a]\nk=2\n", std::nullopt));
    EXPECT_EQ(victim(), kVictim);
    EXPECT_EQ(folder.contents(folder.path("moved/kiro-clock.ini")), QByteArray("[a]\nk=2\n"))
        << "the save did not land in the folder that was found";
}

TEST_F(SwappedLink, ALinkRepointedAfterTheCheckIsNotFollowed)
{
    if (const std::optional<std::string> why = linksRefusedIn(folder))
        GTEST_SKIP() << *why;
    const QString path = folder.path("kiro-clock.ini");
    makeLink("mine/kiro-clock.ini", path);
    std::optional<ini::WriteTarget> target = ini::findWriteTarget(path);
    ASSERT_TRUE(target);
    ASSERT_EQ(::unlink(nameOf(path)), 0);
    makeLink("victims/kiro-clock.ini", path);

    EXPECT_TRUE(ini::replaceFile(*target, "[a]\nk=2\n", std::nullopt));
    EXPECT_EQ(victim(), kVictim);
    EXPECT_EQ(folder.contents(folder.path("mine/kiro-clock.ini")), QByteArray("[a]\nk=2\n"));
}

}  // namespace
