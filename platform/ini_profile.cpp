#include "platform/ini_file.h"
#include "platform/real_platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The profile API over a settings file on disk. Each call opens, reads and closes the file anew;
// a write goes to a temporary file beside it, which replaces the file only once every byte of it is
// on the disk. Whatever lies at the path, a call returns.
namespace platform {
namespace {

constexpr qsizetype kReadLimit = 1024 * 1024;
constexpr qsizetype kTextLimit = 127;

enum class Found { Nothing, Unusable, Whole, Cut };

struct Contents {
    Found found = Found::Nothing;
    QByteArray bytes;
    mode_t mode = 0;
};

class Descriptor {
public:
    explicit Descriptor(int fd) : descriptor(fd) {}
    ~Descriptor()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return descriptor; }

private:
    int descriptor;
};

// Reads one byte past the limit to learn whether the file goes on.
bool readUpToLimit(int fd, QByteArray &bytes)
{
    char chunk[64 * 1024];
    while (bytes.size() <= kReadLimit) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        bytes.append(chunk, n);
    }
    return true;
}

// Keeps whole lines only, so no character or entry is cut in half.
void cutToLimit(QByteArray &bytes)
{
    bytes.truncate(kReadLimit);
    const qsizetype lastEnd = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
    bytes.truncate(lastEnd + 1);
}

Contents readFile(const QString &path)
{
    // Non-blocking, so a FIFO at the path cannot stall the open; only regular files are read.
    const QByteArray name = QFile::encodeName(path);
    Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return {errno == ENOENT ? Found::Nothing : Found::Unusable, {}, 0};
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {Found::Unusable, {}, 0};
    Contents contents{Found::Whole, {}, info.st_mode};
    if (!readUpToLimit(fd.get(), contents.bytes))
        return {Found::Unusable, {}, 0};
    if (contents.bytes.size() > kReadLimit) {
        contents.found = Found::Cut;
        cutToLimit(contents.bytes);
    }
    return contents;
}

std::optional<QString> storedValue(const QString &section, const QString &key, const QString &path,
                                   qsizetype maxBytes)
{
    Contents contents = readFile(path);
    if (contents.found != Found::Whole && contents.found != Found::Cut)
        return std::nullopt;
    return ini::Document(std::move(contents.bytes)).value(section, key, maxBytes);
}

// Permission checks do not bind the superuser, but a file or folder without any write bit was made
// read-only on purpose: leave it alone whoever runs the program.
bool markedReadOnly(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

bool folderMarkedReadOnly(const QString &path)
{
    const QFileInfo file(path);
    const QFileInfo target = file.isSymLink() ? QFileInfo(file.symLinkTarget()) : file;
    struct stat info {};
    return ::stat(QFile::encodeName(target.absolutePath()).constData(), &info) == 0 &&
           markedReadOnly(info.st_mode);
}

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

// The file a write replaces: the path itself, or the file a symbolic link there leads to.
std::optional<QString> writeTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? std::nullopt : std::optional(target);
}

// keptMode: the mode of the file replaced; a new file gets the usual mode of new files.
bool replaceFile(const QString &path, const QByteArray &bytes, std::optional<mode_t> keptMode)
{
    const std::optional<QString> target = writeTarget(path);
    if (!target)
        return false;
    const QString folder = QFileInfo(*target).absolutePath();
    const QString prefix = temporaryPrefix(*target);
    removeLeftovers(folder, prefix);
    TemporaryFile temporary;
    if (!temporary.create(folder, prefix))
        return false;
    // A mode that cannot be kept (a set-id bit on another user's file) is no reason to lose the write.
    if (keptMode)
        temporary.keepMode(*keptMode);
    return temporary.writeAll(bytes) && temporary.commit(*target);
}

bool storeValue(const QString &section, const QString &key, const QString &value, const QString &path)
{
    Contents contents = readFile(path);
    // A file past the read limit cannot be rewritten without losing its tail.
    if (contents.found == Found::Unusable || contents.found == Found::Cut)
        return false;
    if ((contents.found == Found::Whole && markedReadOnly(contents.mode)) || folderMarkedReadOnly(path))
        return false;
    const bool existed = contents.found == Found::Whole;
    ini::Document document(std::move(contents.bytes));
    return document.setValue(section, key, value) &&
           replaceFile(path, document.bytes(), existed ? std::optional(contents.mode) : std::nullopt);
}

bool copyFile(const QString &startPath, const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0)
        return true;  // the file is there already: nothing of the start file is needed
    Contents start = readFile(startPath);
    // What could not be read gave no start values, so nothing of it can be lost.
    if (start.found == Found::Nothing || start.found == Found::Unusable)
        return true;
    if (start.found == Found::Cut || folderMarkedReadOnly(path))
        return false;
    // The copy is the user's own file now: the mode of a new file, not the start file's.
    return replaceFile(path, start.bytes, std::nullopt);
}

class IniProfile final : public Profile {
public:
    int32_t GetPrivateProfileIntA(const QString &section, const QString &key, int32_t defaultValue,
                                  const QString &path) override
    {
        const std::optional<QString> text = storedValue(section, key, path, -1);
        return text && !text->isEmpty() ? ini::leadingInt(*text) : defaultValue;
    }
    QString GetPrivateProfileStringA(const QString &section, const QString &key, const QString &defaultValue,
                                     const QString &path) override
    {
        return storedValue(section, key, path, kTextLimit).value_or(defaultValue);
    }
    bool WritePrivateProfileStringA(const QString &section, const QString &key, const QString &value,
                                    const QString &path) override
    {
        return storeValue(section, key, value, path);
    }
    bool CopyProfileFile(const QString &startPath, const QString &path) override
    {
        return copyFile(startPath, path);
    }
};

}  // namespace

Profile *makeIniProfile() { return new IniProfile; }

}  // namespace platform
