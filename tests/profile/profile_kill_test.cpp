// A writer killed at any moment leaves a whole file behind: the one before that write or the one after.
#include "profile_files.h"

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using profile_test::InFolder;
using profile_test::text;

namespace {

constexpr int kRounds = 60;
constexpr qsizetype kValueSize = 64 * 1024; // several pages, so a kill can land inside a write

QByteArray fileWith(const QByteArray &value)
{
    return "[位置]\nよこ=200\n\n; window\n[ウインドウ]\n値=" + value + "\nend=1\n";
}

// Writes two values in turn until killed; tells the parent once the first write is complete.
[[noreturn]] void writeForever(const QString &path, int ready)
{
    std::unique_ptr<platform::Profile> profile(platform::makeIniProfile());
    const QString values[] = {QString(kValueSize, u'a'), QString(kValueSize, u'b')};
    for (unsigned n = 0;; ++n) {
        if (!profile->WritePrivateProfileStringA(text("ウインドウ"), text("値"), values[n % 2], path))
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
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            writeForever(path, fds[1]);
        }
        ::close(fds[1]);
        char byte = 0;
        started_ = pid_ > 0 && ::read(fds[0], &byte, 1) == 1;
        ::close(fds[0]);
    }
    ~Writer() { kill(); }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    bool started() const { return started_; }
    // True when the writer was still writing, not stopped by a failure of its own.
    bool kill()
    {
        if (pid_ <= 0)
            return false;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    bool started_ = false;
};

TEST(ProfileKilledWriter, LeavesTheOldOrTheNewFileEveryTime)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pauseMicroseconds(0, 8000);

    const QByteArray a = fileWith(QByteArray(kValueSize, 'a'));
    const QByteArray b = fileWith(QByteArray(kValueSize, 'b'));
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        InFolder folder;
        folder.put(fileWith("False"));
        Writer writer(folder.path());
        ASSERT_TRUE(writer.started());
        ::usleep(useconds_t(pauseMicroseconds(random)));
        ASSERT_TRUE(writer.kill());

        const std::optional<QByteArray> left = folder.contents();
        ASSERT_TRUE(left == a || left == b) << "a torn file of " << (left ? left->size() : -1) << " bytes";
        const QString read =
            folder.profile().GetPrivateProfileStringA(text("ウインドウ"), text("値"), "", folder.path());
        EXPECT_TRUE(read == QString(127, u'a') || read == QString(127, u'b'));
    }
}

} // namespace
