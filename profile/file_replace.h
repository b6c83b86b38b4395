#pragma once
// Replacing a file whole: the new bytes go to a temporary file beside it, which takes the file's
// place only once every byte of it is on the disk.
#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace ini {

// Closes the descriptor it holds when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : descriptor(fd) {}
    ~Descriptor()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    Descriptor(Descriptor &&other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        std::swap(descriptor, other.descriptor);
        return *this;
    }
    int get() const { return descriptor; }

private:
    int descriptor;
};

// What the replaced file had, to give the new one.
struct Kept {
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

// The file a write replaces, found once: the folder it lies in, held open, and its name there. Every
// later step works in that folder, so a link swapped in along the way afterwards is never followed.
struct WriteTarget {
    Descriptor folder;
    QByteArray name;
    QString path;  // where the file was found, for messages
};

// The file at `path`, or the file a chain of symbolic links there leads to; a link that leads
// nowhere yet gives the file it would make, in a folder that is there already and ours. A link is
// followed only when no other user could have changed where it leads: every folder on the way from
// the root to it and to its target is ours or root's and writable by no one else (bar a sticky
// folder of root's or ours, such as /tmp), each link is ours or root's, and so is the target, which
// no one else may write. Nothing when the path cannot be resolved so; a refusal says so on stderr.
std::optional<WriteTarget> findWriteTarget(const QString &path);

// Opens the target for reading without following a link there: one put there since the target was
// found is refused, and said so.
Descriptor openTarget(const WriteTarget &target);

// Replaces the target file. kept: the replaced file's owner, group and mode; a new file gets the
// usual ones of new files. False, with the old file as it was and no temporary file left, when any
// step fails.
bool replaceFile(const WriteTarget &target, const QByteArray &bytes, std::optional<Kept> kept);

// Waits for a replacement in progress and lets no other start: the process is about to end.
void stopReplacing();

}  // namespace ini
