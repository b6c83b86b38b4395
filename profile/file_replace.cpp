#include "profile/file_replace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace ini {
namespace {

// Temporary files are ".NAME.kiro-tmp-" and six letters or digits: hidden, and a name no user would
// choose, so that what a killed write left behind can be told from every other file.
constexpr char kTemporaryMarker[] = ".kiro-tmp-";
constexpr int kTemporarySuffixLength = 6;

QString temporaryPrefix(const QString &target)
{
    return '.' + QFileInfo(target).fileName() + kTemporaryMarker;
}

bool isTemporaryOf(const QString &entry, const QString &prefix)
{
    if (entry.size() != prefix.size() + kTemporarySuffixLength || !entry.startsWith(prefix))
        return false;
    return std::all_of(entry.begin() + prefix.size(), entry.end(), [](QChar c) {
        return c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

QString randomSuffix()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < kTemporarySuffixLength; ++i)
        suffix += QChar(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
    return suffix;
}

// A writer holds a lock on its temporary file from creation to rename, so only files nobody holds
// are leftovers. The name must still lead to the file that was locked: it may have been renamed.
void removeIfLeftOver(const QByteArray &name)
{
    Descriptor fd(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat opened {};
    struct stat named {};
    if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    if (::lstat(name.constData(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
        ::unlink(name.constData());
}

void removeLeftovers(const QString &folder, const QString &prefix)
{
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (isTemporaryOf(entry, prefix))
            removeIfLeftOver(QFile::encodeName(folder + '/' + entry));
    }
}

// A new file beside the target that replaces it on commit(), or is removed again.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!name.isEmpty() && !committed)
            ::unlink(name.constData());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    bool create(const QString &folder, const QString &prefix)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray candidate = QFile::encodeName(folder + '/' + prefix + randomSuffix());
            // 0666 lets the umask decide the mode of a new settings file, as for any other file.
            fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 && errno == EEXIST)
                continue;
            if (fd < 0)
                return false;
            name = candidate;
            if (lockedAndStillThere())
                return true;
            // Another write took it for a leftover between our open and our lock.
            ::close(fd);
            fd = -1;
            name.clear();
        }
        return false;
    }

    // The owner first: a change of owner clears the set-id bits the mode may bring back.
    bool keepOwner(const Kept &kept) { return ::fchown(fd, kept.owner, kept.group) == 0; }
    bool keepMode(mode_t mode) { return ::fchmod(fd, mode & 07777) == 0; }

    // Short writes are carried on; any error stops the write.
    bool writeAll(QByteArrayView bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }

    // Errors the disk kept back until now (a full disk, EIO) show at the sync, before the rename.
    bool commit(const QString &target)
    {
        if (::fdatasync(fd) != 0)
            return false;
        if (::rename(name.constData(), QFile::encodeName(target).constData()) != 0)
            return false;
        committed = true;
        return true;
    }

private:
    bool lockedAndStillThere()
    {
        struct stat info {};
        ::flock(fd, LOCK_EX);
        return ::fstat(fd, &info) == 0 && info.st_nlink > 0;
    }

    int fd = -1;
    QByteArray name;
    bool committed = false;
};

// Where a chain of symbolic links ends: the first name that is not a link; nothing for a loop.
std::optional<QString> endOfLinks(const QString &path)
{
    QString at = path;
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(at);
        if (!info.isSymLink())
            return at;
        at = info.symLinkTarget();
    }
    return std::nullopt;
}

// The file a link leading nowhere yet would make, when the folder for it is there and ours: a link
// into someone else's folder, or into one that is gone, is not followed.
std::optional<QString> missingTarget(const QString &link)
{
    const std::optional<QString> end = endOfLinks(link);
    struct stat info {};
    if (!end || ::lstat(QFile::encodeName(*end).constData(), &info) == 0 || errno != ENOENT)
        return std::nullopt;
    const QFileInfo file(*end);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &info) != 0 ||
        !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return std::nullopt;
    return folder + '/' + file.fileName();
}

// The file a write replaces: the path itself, or the file a symbolic link there leads to.
std::optional<QString> writeTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? missingTarget(path) : std::optional(target);
}

// Past the file-size limit a write raises SIGXFSZ, which ends the process unless it is ignored; a
// file that cannot fit is not begun.
bool fitsSizeLimit(qsizetype size)
{
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
           rlim_t(size) <= limit.rlim_cur;
}

// Only the superuser may give a file away; anyone else keeps the mode and says what changed.
void keepOwnerAndMode(TemporaryFile &temporary, const Kept &kept, const QString &target)
{
    if (!temporary.keepOwner(kept) && (kept.owner != ::geteuid() || kept.group != ::getegid()))
        std::fprintf(
            stderr, "%s\n",
            QCoreApplication::translate(
                "SettingsFile", "kiro-clock: %1 now belongs to this user; its owner could not be kept")
                .arg(target)
                .toUtf8()
                .constData());
    // A mode that cannot be kept (a set-id bit on another user's file) is no reason to lose the write.
    temporary.keepMode(kept.mode);
}

std::mutex &replacing()
{
    static std::mutex *held = new std::mutex;  // never destroyed: the end may still hold it
    return *held;
}

}  // namespace

bool replaceFile(const QString &path, const QByteArray &bytes, std::optional<Kept> kept)
{
    const std::lock_guard lock(replacing());
    const std::optional<QString> target = writeTarget(path);
    if (!target || !fitsSizeLimit(bytes.size()))
        return false;
    const QString folder = QFileInfo(*target).absolutePath();
    const QString prefix = temporaryPrefix(*target);
    removeLeftovers(folder, prefix);
    TemporaryFile temporary;
    if (!temporary.create(folder, prefix))
        return false;
    if (kept)
        keepOwnerAndMode(temporary, *kept, *target);
    return temporary.writeAll(bytes) && temporary.commit(*target);
}

void stopReplacing() { replacing().lock(); }

}  // namespace ini
