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

// Replaces the file at `path`, or the file a symbolic link there leads to. keptMode: the mode of
// the file replaced; a new file gets the usual mode of new files. False, with the old file as it
// was and no temporary file left, when any step fails.
bool replaceFile(const QString &path, const QByteArray &bytes, std::optional<mode_t> keptMode);

}  // namespace ini
