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

// Writes two values in turn until killed; tells the parent once the first write is complete.
[[noreturn]] void writeForever(const QString &path, int ready)
{
    std::unique_ptr<ini::Profile> profile(ini::makeIniProfile());
    const QString values[] = {QString(kValueSize, u'a'), QString(kValueSize, u'b')};
    for (unsigned n = 0;; ++n) {
        if (!profile->writeString(text("ウインドウ"), text("値"), values[n % 2], path))
            _exit(1);
        if (n == 0) {
            const char byte = 1;
            if (::write(ready, &byte, 1) != 1)
                _exit(1);
            ::close(ready);
        }
    }
}

class Writer {
public:
    explicit Writer(const QString &path)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            writeForever(path, fds[1]);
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
        Writer writer(folder.path());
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
