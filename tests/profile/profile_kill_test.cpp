// A writer killed at any moment leaves a whole file behind: the one before that write or the one after;
// the next write clears away the temporary file it may have left, and nothing else.
#include "profile_files.h"

#include <QDir>
#include <QRegularExpression>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <random>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using profile_test::InFolder;
using profile_test::text;

namespace {

constexpr int kRounds = 60;
constexpr qsizetype kValueSize = 64 * 1024;  // several pages, so a kill can land inside a write

QByteArray fileWith(const QByteArray &value)
{
    return "[位置]\nよこ=200\n\n; window\n[ウインドウ]\n値=" + value + "\nend=1\n";
}

// Files beside the settings file that only look like a temporary of it; no write may touch them.
const QStringList kLookalikes = {
    "kiro-clock.ini.backup",             // the user's own copy
    "kiro-clock.ini.TNPYyg",             // six letters after the name, but not our pattern
    ".kiro-clock.ini.kiro-tmp-abc",      // too short
    ".kiro-clock.ini.kiro-tmp-abcdefg",  // too long
    ".kiro-clock.ini.kiro-tmp-ab-def",   // not only letters and digits
    ".other.ini.kiro-tmp-ABCDEF",        // another file's
};

void putLookalikes(const InFolder &folder)
{
    for (const QString &name : kLookalikes)
        folder.put(name.toUtf8(), folder.path(name.toUtf8().constData()));
}

void expectLookalikesKept(const InFolder &folder)
{
    for (const QString &name : kLookalikes)
        EXPECT_EQ(folder.contents(folder.path(name.toUtf8().constData())), name.toUtf8())
            << name.toStdString();
}

QStringList entriesOf(const InFolder &folder)
{
    QStringList entries =
        QDir(folder.path("."))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : kLookalikes)
        entries.removeOne(name);
    return entries;
}

bool isOurTemporary(const QString &name)
{
    static const QRegularExpression pattern("^\\.kiro-clock\\.ini\\.kiro-tmp-[A-Za-z0-9]{6}$");
    return pattern.match(name).hasMatch();
}

using Save = bool (*)(ini::Profile &, const QString &path, unsigned n);

// Two values in turn.
bool saveValue(ini::Profile &profile, const QString &path, unsigned n)
{
    static const QString values[] = {QString(kValueSize, u'a'), QString(kValueSize, u'b')};
    return profile.writeString(text("ウインドウ"), text("値"), values[n % 2], path);
}

// The n-th place of a save as the window makes it: across, down and the switch, whose values all
// follow from n, so a file holding parts of two saves tells.
QByteArray placeFile(unsigned n)
{
    return "; " + QByteArray(kValueSize, 'x') + "\n[位置]\nよこ=" + QByteArray::number(15 * n) +
           "\nたて=" + QByteArray::number(15 * n + 7) + "\n[ウインドウ]\n値=" + (n % 2 ? "True" : "False") +
           "\n";
}

bool savePlace(ini::Profile &profile, const QString &path, unsigned n)
{
    return profile.writeStrings({{text("位置"), text("よこ"), QString::number(15 * n)},
                                 {text("位置"), text("たて"), QString::number(15 * n + 7)},
                                 {text("ウインドウ"), text("値"), n % 2 ? "True" : "False"}},
                                path);
}

// Saves until killed; tells the parent once the first save is complete.
[[noreturn]] void saveForever(const QString &path, int ready, Save save)
{
    std::unique_ptr<ini::Profile> profile(ini::makeIniProfile());
    for (unsigned n = 1;; ++n) {
        if (!save(*profile, path, n))
            _exit(1);
        if (n == 1) {
            const char byte = 1;
            if (::write(ready, &byte, 1) != 1)
                _exit(1);
            ::close(ready);
        }
    }
}

class Writer {
public:
    Writer(const QString &path, Save save)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            saveForever(path, fds[1], save);
        }
        ::close(fds[1]);
        char byte = 0;
        hasStarted = pid > 0 && ::read(fds[0], &byte, 1) == 1;
        ::close(fds[0]);
    }
    ~Writer() { kill(); }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    bool started() const { return hasStarted; }
    // True when the writer was still writing, not stopped by a failure of its own.
    bool kill()
    {
        if (pid <= 0)
            return false;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid = -1;
    bool hasStarted = false;
};

TEST(ProfileKilledWriter, LeavesTheOldOrTheNewFileEveryTime)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pauseMicroseconds(0, 8000);

    const QByteArray a = fileWith(QByteArray(kValueSize, 'a'));
    const QByteArray b = fileWith(QByteArray(kValueSize, 'b'));
    int leftBehind = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        InFolder folder;
        folder.put(fileWith("False"));
        putLookalikes(folder);
        Writer writer(folder.path(), saveValue);
        ASSERT_TRUE(writer.started());
        ::usleep(useconds_t(pauseMicroseconds(random)));
        ASSERT_TRUE(writer.kill());

        const std::optional<QByteArray> left = folder.contents();
        ASSERT_TRUE(left == a || left == b) << "a torn file of " << (left ? left->size() : -1) << " bytes";
        const QString read = folder.profile().readString(text("ウインドウ"), text("値"), "", folder.path());
        EXPECT_TRUE(read == QString(127, u'a') || read == QString(127, u'b'));

        QStringList entries = entriesOf(folder);
        ASSERT_TRUE(entries.removeOne("kiro-clock.ini"));
        for (const QString &entry : entries)
            EXPECT_TRUE(isOurTemporary(entry)) << entry.toStdString();
        leftBehind += entries.isEmpty() ? 0 : 1;

        ASSERT_TRUE(folder.profile().writeString(text("位置"), text("よこ"), "300", folder.path()));
        EXPECT_EQ(entriesOf(folder), QStringList{"kiro-clock.ini"});
        expectLookalikesKept(folder);
    }
    std::cout << leftBehind << " of " << kRounds << " kills left a temporary file behind\n";
}

// Several values of one save change together, whenever the writer is killed.
TEST(ProfileKilledWriter, LeavesAWholeSaveOfSeveralValuesEveryTime)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pauseMicroseconds(0, 20000);

    constexpr int kSaveRounds = 100;
    unsigned savesSeen = 0;
    for (int round = 0; round < kSaveRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        InFolder folder;
        folder.put(placeFile(0));
        Writer writer(folder.path(), savePlace);
        ASSERT_TRUE(writer.started());
        ::usleep(useconds_t(pauseMicroseconds(random)));
        ASSERT_TRUE(writer.kill());

        const std::optional<QByteArray> left = folder.contents();
        ASSERT_TRUE(left.has_value());
        const int32_t across = folder.profile().readInt(text("位置"), text("よこ"), -1, folder.path());
        ASSERT_GE(across, 15);
        const unsigned n = unsigned(across / 15);
        EXPECT_EQ(*left, placeFile(n)) << "not one whole save";
        savesSeen += n;
    }
    std::cout << kSaveRounds << " writers killed after " << savesSeen << " saves in all\n";
}

TEST(ProfileLeftovers, TheNextWriteRemovesThemButNotOneStillBeingWritten)
{
    InFolder folder;
    folder.put("[a]\nk=1\n");
    putLookalikes(folder);
    const QString leftover = folder.path(".kiro-clock.ini.kiro-tmp-Ab3xZ9");
    const QString held = folder.path(".kiro-clock.ini.kiro-tmp-HeLd42");
    folder.put("[a]\nk=", leftover);
    folder.put("[a]\nk=", held);
    // What a writer that is still at work holds.
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    ASSERT_TRUE(folder.profile().writeString("a", "k", "2", folder.path()));
    ::close(fd);
    EXPECT_EQ(folder.contents(), QByteArray("[a]\nk=2\n"));
    EXPECT_EQ(entriesOf(folder), (QStringList{".kiro-clock.ini.kiro-tmp-HeLd42", "kiro-clock.ini"}));
    expectLookalikesKept(folder);
}

}  // namespace
