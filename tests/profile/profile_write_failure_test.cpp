// A write that the file system refuses part way (a file-size limit, a full disk) leaves the old file
// byte for byte and no temporary file, and reports failure. Each row runs in a child process, which
// sets the limit or mounts a small tmpfs of its own and sends back what it found.
#include "profile_files.h"

#include <QDataStream>
#include <QDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using profile_test::bytesOf;
using profile_test::InFolder;
using profile_test::text;

namespace {

// A comment, three keys and another section.
constexpr std::string_view kOldFile =
    "; kiro\n[位置]\nよこ=3000\nたて=1500\n[ウインドウ]\n値=False\n[メモ]\n色=赤\n";
// The same file once よこ is 12345: one byte longer.
constexpr std::string_view kNewFile =
    "; kiro\n[位置]\nよこ=12345\nたて=1500\n[ウインドウ]\n値=False\n[メモ]\n色=赤\n";

enum class Place {
    SizeLimit,  // an ordinary folder, the child limited to files of limit bytes
    Tmpfs,      // a tmpfs of its own, filled up unless the row leaves room
};

struct Failure {
    std::string name;
    Place place;
    bool oldFileThere;
    rlim_t limit;               // SizeLimit: bytes; Tmpfs: 0 fills the disk, anything else leaves room
    bool lands;                 // the write fits after all
    bool signalIgnored = true;  // SizeLimit: SIGXFSZ ignored, as the program does, or left to end the child
};

// Failure messages name the row instead of dumping its bytes.
void PrintTo(const Failure &row, std::ostream *os) { *os << row.name; }

struct Outcome {
    QString skipReason;  // the child could not set the place up
    bool written = false;
    std::optional<QByteArray> file;
    QStringList entries;  // the settings folder after the write
};

QDataStream &operator<<(QDataStream &out, const Outcome &o)
{
    return out << o.skipReason << o.written << o.file.has_value() << o.file.value_or(QByteArray())
               << o.entries;
}

QDataStream &operator>>(QDataStream &in, Outcome &o)
{
    bool hasFile = false;
    QByteArray file;
    in >> o.skipReason >> o.written >> hasFile >> file >> o.entries;
    o.file = hasFile ? std::optional(file) : std::nullopt;
    return in;
}

QString systemError(const char *what) { return QString("%1: %2").arg(what, std::strerror(errno)); }

// Writes into a file until the disk is full.
void fillDisk(const QString &path)
{
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

bool writeText(const char *path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Without root, a user namespace of its own (where the kernel allows them) gives the right to mount.
bool enterUserNamespace()
{
    const QByteArray uid = QByteArray::number(::getuid()), gid = QByteArray::number(::getgid());
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeText("/proc/self/setgroups", "deny") &&
           writeText("/proc/self/uid_map", uid + ' ' + uid + " 1") &&
           writeText("/proc/self/gid_map", gid + ' ' + gid + " 1");
}

// A private mount namespace, so the tmpfs is seen by this child alone and goes away with it.
QString mountTmpfs(const QString &where)
{
    if (::unshare(CLONE_NEWNS) != 0 && !enterUserNamespace())
        return systemError("cannot make a mount namespace of its own (needs root, or user namespaces)");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return systemError("cannot make the mounts private");
    if (::mount("tmpfs", QFile::encodeName(where).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") !=
        0)
        return systemError("cannot mount a tmpfs");
    return {};
}

Outcome writeUnder(const Failure &row, const QString &root)
{
    Outcome outcome;
    if (row.place == Place::Tmpfs)
        outcome.skipReason = mountTmpfs(root);
    if (!outcome.skipReason.isEmpty())
        return outcome;
    const QString folder = root + "/conf";
    QDir().mkpath(folder);
    const QString path = folder + "/kiro-clock.ini";
    if (row.oldFileThere) {
        QFile old(path);
        if (!old.open(QIODevice::WriteOnly) || old.write(bytesOf(kOldFile)) != qsizetype(kOldFile.size()))
            return {"cannot write the old file", false, std::nullopt, {}};
    }
    if (row.place == Place::Tmpfs && row.limit == 0)
        fillDisk(root + "/filler");
    if (row.place == Place::SizeLimit) {
        if (row.signalIgnored)
            ::signal(SIGXFSZ, SIG_IGN);  // so the write fails with EFBIG instead of ending the process
        const rlimit limit{row.limit, row.limit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }

    std::unique_ptr<ini::Profile> profile(ini::makeIniProfile());
    outcome.written = profile->writeString(text("位置"), text("よこ"), "12345", path);
    QFile after(path);
    if (after.open(QIODevice::ReadOnly))
        outcome.file = after.readAll();
    outcome.entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return outcome;
}

[[noreturn]] void runChild(const Failure &row, const QString &root, int out)
{
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << writeUnder(row, root);
    for (qsizetype sent = 0; sent < message.size();) {
        const ssize_t n = ::write(out, message.constData() + sent, size_t(message.size() - sent));
        if (n <= 0)
            _exit(2);
        sent += n;
    }
    _exit(0);
}

std::optional<Outcome> runInChild(const Failure &row, const QString &root)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        runChild(row, root, fds[1]);
    }
    ::close(fds[1]);
    QByteArray message;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        message.append(chunk, n);
    }
    ::close(fds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    Outcome outcome;
    QDataStream stream(message);
    stream >> outcome;
    return outcome;
}

class FailedWrite : public testing::TestWithParam<Failure> {};

TEST_P(FailedWrite, LeavesTheOldFileAndNoTemporary)
{
    const Failure &row = GetParam();
    InFolder folder;
    const QString root = folder.path("place");
    ASSERT_TRUE(QDir().mkpath(root));
    const std::optional<Outcome> outcome = runInChild(row, root);
    ASSERT_TRUE(outcome) << "the child process failed";
    if (!outcome->skipReason.isEmpty())
        GTEST_SKIP() << outcome->skipReason.toStdString();

    const QStringList justTheFile{"kiro-clock.ini"};
    EXPECT_EQ(outcome->written, row.lands);
    if (row.lands)
        EXPECT_EQ(outcome->file, bytesOf(kNewFile));
    else if (row.oldFileThere)
        EXPECT_EQ(outcome->file, bytesOf(kOldFile));
    else
        EXPECT_EQ(outcome->file, std::nullopt);
    EXPECT_EQ(outcome->entries, row.lands || row.oldFileThere ? justTheFile : QStringList())
        << outcome->entries.join(' ').toStdString();
}

std::string rowName(const testing::TestParamInfo<Failure> &info) { return info.param.name; }

static_assert(kNewFile.size() == kOldFile.size() + 1);
constexpr rlim_t kOldSize = kOldFile.size();

const Failure kFailures[] = {
    {"SizeLimitCutsTheFile", Place::SizeLimit, true, 30, false},
    {"SizeLimitOneByteShort", Place::SizeLimit, true, kOldSize, false},
    {"SizeLimitStopsTheFirstByte", Place::SizeLimit, true, 0, false},
    {"SizeLimitNoOldFile", Place::SizeLimit, false, 10, false},
    {"SizeLimitWithRoom", Place::SizeLimit, true, kOldSize + 1, true},
    {"SizeLimitWithTheSignalNotIgnored", Place::SizeLimit, true, kOldSize, false, false},
    {"FullTmpfs", Place::Tmpfs, true, 0, false},
    {"FullTmpfsNoOldFile", Place::Tmpfs, false, 0, false},
    {"TmpfsWithRoom", Place::Tmpfs, true, 1, true},
};
INSTANTIATE_TEST_SUITE_P(Places, FailedWrite, testing::ValuesIn(kFailures), rowName);

}  // namespace
