#include "profile/file_replace.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace ini {
namespace {

// Temporary files are ".NAME.kiro-tmp-" and six letters or digits: hidden, and a name no user would
// choose, so that what a killed write left behind can be told from every other file.
constexpr char kTemporaryMarker[] = ".kiro-tmp-";
constexpr int kTemporarySuffixLength = 6;
constexpr int kMostLinks = 40;  // as the kernel follows

QByteArray temporaryPrefix(const QByteArray &name) { return '.' + name + kTemporaryMarker; }

bool isLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isTemporaryOf(QByteArrayView entry, const QByteArray &prefix)
{
    if (entry.size() != prefix.size() + kTemporarySuffixLength || !entry.startsWith(prefix))
        return false;
    return std::all_of(entry.begin() + prefix.size(), entry.end(), isLetterOrDigit);
}

QByteArray randomSuffix()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix;
    for (int i = 0; i < kTemporarySuffixLength; ++i)
        suffix += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return suffix;
}

// A writer holds a lock on its temporary file from creation to rename, so only files nobody holds
// are leftovers. The name must still lead to the file that was locked: it may have been renamed.
void removeIfLeftOver(int folder, const char *name)
{
    Descriptor fd(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat opened {};
    struct stat named {};
    if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
        ::unlinkat(folder, name, 0);
}

void removeLeftovers(int folder, const QByteArray &prefix)
{
    // The listing gets a descriptor of its own: closedir closes it.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    std::vector<QByteArray> found;
    while (const dirent *entry = ::readdir(entries)) {
        if (isTemporaryOf(entry->d_name, prefix))
            found.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    for (const QByteArray &name : found)
        removeIfLeftOver(folder, name.constData());
}

// A new file beside the target that replaces it on commit(), or is removed again.
class TemporaryFile {
public:
    explicit TemporaryFile(int inFolder) : folder(inFolder) {}
    ~TemporaryFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!name.isEmpty() && !committed)
            ::unlinkat(folder, name.constData(), 0);
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    bool create(const QByteArray &prefix)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray candidate = prefix + randomSuffix();
            // 0666 lets the umask decide the mode of a new settings file, as for any other file.
            fd = ::openat(folder, candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0666);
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
    bool commit(const QByteArray &target)
    {
        if (::fdatasync(fd) != 0)
            return false;
        if (::renameat(folder, name.constData(), folder, target.constData()) != 0)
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

    int folder;
    int fd = -1;
    QByteArray name;
    bool committed = false;
};

// ---- finding the file to replace ----

bool trusted(uid_t owner) { return owner == ::geteuid() || owner == 0; }

// Whether a user other than us (and root) could change the entry or, for a folder, what it holds. In
// a sticky folder only an entry's owner may rename or remove it, so others may add files there but
// not swap ours.
bool othersCanChange(const struct stat &info)
{
    if (!trusted(info.st_uid))
        return true;
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return false;
    return !(S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX));
}

std::deque<QByteArray> partsOf(const QByteArray &path)
{
    std::deque<QByteArray> parts;
    for (const QByteArray &part : path.split('/')) {
        if (!part.isEmpty() && part != ".")
            parts.push_back(part);
    }
    return parts;
}

std::optional<QByteArray> linkText(int folder, const QByteArray &name)
{
    QByteArray text(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlinkat(folder, name.constData(), text.data(), size_t(text.size()));
        if (n < 0)
            return std::nullopt;
        if (n < text.size())
            return text.left(n);
        text.resize(text.size() * 2);
    }
}

std::optional<QByteArray> absolute(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.startsWith('/'))
        return name;
    char *here = ::getcwd(nullptr, 0);
    if (!here)
        return std::nullopt;
    const QByteArray whole = QByteArray(here) + '/' + name;
    std::free(here);
    return whole;
}

void sayRefused(const QString &path)
{
    std::fprintf(stderr, "%s\n",
                 QCoreApplication::translate(
                     "SettingsFile", "kiro-clock: not saved to %1: another user could change where it leads")
                     .arg(path)
                     .toUtf8()
                     .constData());
}

// Walks the path from the root as the kernel would, one name at a time relative to the folder
// before, following links by hand so that each can be judged.
class Walk {
public:
    std::optional<WriteTarget> to(const QString &path)
    {
        const std::optional<QByteArray> whole = absolute(path);
        Descriptor root(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!whole || !enter(std::move(root), {}))
            return std::nullopt;
        std::deque<QByteArray> rest = partsOf(*whole);
        for (int links = 0; !rest.empty();) {
            const QByteArray part = rest.front();
            rest.pop_front();
            if (part == "..") {
                if (folders.size() > 1) {
                    folders.pop_back();
                    names.pop_back();
                }
                continue;
            }
            struct stat info {};
            const bool there = ::fstatat(here(), part.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
            if (!there && (errno != ENOENT || !rest.empty()))
                return std::nullopt;
            if (there && S_ISLNK(info.st_mode)) {
                const std::optional<QByteArray> text = linkText(here(), part);
                if (!text || ++links > kMostLinks)
                    return std::nullopt;
                linked = true;
                unsafe = unsafe || !trusted(info.st_uid);
                if (text->startsWith('/')) {
                    folders.resize(1);
                    names.clear();
                }
                const std::deque<QByteArray> more = partsOf(*text);
                rest.insert(rest.begin(), more.begin(), more.end());
                continue;
            }
            if (rest.empty())
                return target(part, there ? std::optional(info) : std::nullopt, path);
            if (!enter(Descriptor(::openat(here(), part.constData(),
                                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)),
                       part))
                return std::nullopt;
        }
        return std::nullopt;  // a folder, not a file
    }

private:
    int here() const { return folders.back().get(); }

    bool enter(Descriptor folder, const QByteArray &name)
    {
        struct stat info {};
        if (folder.get() < 0 || ::fstat(folder.get(), &info) != 0)
            return false;
        unsafe = unsafe || othersCanChange(info);
        folders.push_back(std::move(folder));
        if (!name.isEmpty())
            names.push_back(name);
        return true;
    }

    std::optional<WriteTarget> target(const QByteArray &name, std::optional<struct stat> file,
                                      const QString &path)
    {
        if (linked) {
            // A link that leads nowhere yet makes its file only in a folder of our own.
            struct stat folder {};
            const bool ours = ::fstat(here(), &folder) == 0 && folder.st_uid == ::geteuid();
            if (unsafe || (file ? othersCanChange(*file) : !ours)) {
                sayRefused(path);
                return std::nullopt;
            }
        }
        QByteArray shown;
        for (const QByteArray &folderName : names)
            shown += '/' + folderName;
        return WriteTarget{std::move(folders.back()), name, QFile::decodeName(shown + '/' + name)};
    }

    std::vector<Descriptor> folders;  // from the root to the folder the walk is in
    std::vector<QByteArray> names;    // of each but the root
    bool linked = false;              // some link was followed
    bool unsafe = false;              // another user could change something on the way
};

// ---- replacing ----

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

std::optional<WriteTarget> findWriteTarget(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    return Walk().to(path);
}

Descriptor openTarget(const WriteTarget &target)
{
    // Non-blocking, so a FIFO swapped in cannot stall the open.
    Descriptor fd(::openat(target.folder.get(), target.name.constData(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0 && errno == ELOOP) {
        sayRefused(target.path);  // a link put there since the target was found
        errno = ELOOP;
    }
    return fd;
}

bool replaceFile(const WriteTarget &target, const QByteArray &bytes, std::optional<Kept> kept)
{
    const std::lock_guard lock(replacing());
    if (!fitsSizeLimit(bytes.size()))
        return false;
    const QByteArray prefix = temporaryPrefix(target.name);
    removeLeftovers(target.folder.get(), prefix);
    TemporaryFile temporary(target.folder.get());
    if (!temporary.create(prefix))
        return false;
    if (kept)
        keepOwnerAndMode(temporary, *kept, target.path);
    return temporary.writeAll(bytes) && temporary.commit(target.name);
}

void stopReplacing() { replacing().lock(); }

}  // namespace ini
