#pragma once
// Replacing a file whole: the new bytes go to a temporary file beside it, which takes the file's
// place only once every byte of it is on the disk.
#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>
#include <unistd.h>

namespace ini {

// Closes the descriptor it holds when it goes.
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

// What the replaced file had, to give the new one.
struct Kept {
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

// Replaces the file at `path`, or the file a symbolic link there leads to; a link that leads nowhere
// yet gets its target made, in a folder that is there already and ours. kept: the replaced file's
// owner, group and mode; a new file gets the usual ones of new files. False, with the old file as it
// was and no temporary file left, when any step fails.
bool replaceFile(const QString &path, const QByteArray &bytes, std::optional<Kept> kept);

// Waits for a replacement in progress and lets no other start: the process is about to end.
void stopReplacing();

}  // namespace ini
