#include "profile/file_replace.h"
#include "profile/ini_document.h"
#include "profile/profile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// The profile API over a settings file on disk. Each call opens, reads and closes the file anew;
// a write goes to a temporary file beside it, which replaces the file only once every byte of it is
// on the disk. Whatever lies at the path, a call returns.
namespace ini {
namespace {

constexpr qsizetype kReadLimit = 1024 * 1024;
constexpr qsizetype kTextLimit = 127;

enum class Found { Nothing, Unusable, Whole, Cut };

struct Contents {
    Found found = Found::Nothing;
    QByteArray bytes;
    Kept kept;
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

// Only regular files are read.
Contents readOpened(const Descriptor &fd)
{
    if (fd.get() < 0)
        return {errno == ENOENT ? Found::Nothing : Found::Unusable, {}, {}};
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {Found::Unusable, {}, {}};
    Contents contents{Found::Whole, {}, {info.st_mode, info.st_uid, info.st_gid}};
    if (!readUpToLimit(fd.get(), contents.bytes))
        return {Found::Unusable, {}, {}};
    if (contents.bytes.size() > kReadLimit) {
        contents.found = Found::Cut;
        cutToLimit(contents.bytes);
    }
    return contents;
}

Contents readFile(const QString &path)
{
    // Non-blocking, so a FIFO at the path cannot stall the open.
    const Descriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    return readOpened(fd);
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

bool folderMarkedReadOnly(const WriteTarget &target)
{
    struct stat info {};
    return ::fstat(target.folder.get(), &info) == 0 && markedReadOnly(info.st_mode);
}

bool storeValues(const QList<Entry> &entries, const QString &path)
{
    if (entries.isEmpty())
        return true;
    const std::optional<WriteTarget> target = findWriteTarget(path);
    if (!target)
        return false;
    Contents contents = readOpened(openTarget(*target));
    // A file past the read limit cannot be rewritten without losing its tail.
    if (contents.found == Found::Unusable || contents.found == Found::Cut)
        return false;
    if ((contents.found == Found::Whole && markedReadOnly(contents.kept.mode)) ||
        folderMarkedReadOnly(*target))
        return false;
    const bool existed = contents.found == Found::Whole;
    ini::Document document(std::move(contents.bytes));
    for (const Entry &entry : entries) {
        if (!document.setValue(entry.section, entry.key, entry.value))
            return false;
    }
    return replaceFile(*target, document.bytes(), existed ? std::optional(contents.kept) : std::nullopt);
}

bool copyWhole(const QString &startPath, const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0)
        return true;  // the file is there already: nothing of the start file is needed
    Contents start = readFile(startPath);
    // What could not be read gave no start values, so nothing of it can be lost.
    if (start.found == Found::Nothing || start.found == Found::Unusable)
        return true;
    if (start.found == Found::Cut)
        return false;
    const std::optional<WriteTarget> target = findWriteTarget(path);
    if (!target || folderMarkedReadOnly(*target))
        return false;
    // The copy is the user's own file now: the mode of a new file, not the start file's.
    return replaceFile(*target, start.bytes, std::nullopt);
}

class IniProfile final : public Profile {
public:
    int32_t readInt(const QString &section, const QString &key, int32_t defaultValue,
                    const QString &path) override
    {
        const std::optional<QString> text = storedValue(section, key, path, -1);
        return text && !text->isEmpty() ? ini::leadingInt(*text) : defaultValue;
    }
    QString readString(const QString &section, const QString &key, const QString &defaultValue,
                       const QString &path) override
    {
        return storedValue(section, key, path, kTextLimit).value_or(defaultValue);
    }
    bool writeString(const QString &section, const QString &key, const QString &value,
                     const QString &path) override
    {
        return storeValues({{section, key, value}}, path);
    }
    bool writeStrings(const QList<Entry> &entries, const QString &path) override
    {
        return storeValues(entries, path);
    }
    bool copyFile(const QString &startPath, const QString &path) override
    {
        return copyWhole(startPath, path);
    }
};

}  // namespace

Profile *makeIniProfile() { return new IniProfile; }

}  // namespace ini
