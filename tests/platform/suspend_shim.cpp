// Preloaded to play a suspend: CLOCK_BOOTTIME reads ahead by the seconds written in the file that
// KIRO_SHIM_SUSPENDED names, as after a sleep that long, while CLOCK_MONOTONIC, which stops in a
// suspend, and every other clock read as they are. No file, no sleep.
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

long SuspendedSeconds()
{
    const char *path = getenv("KIRO_SHIM_SUSPENDED");
    const int fd = path ? open(path, O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0)
        return 0;
    char text[32] = {};
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    return got > 0 ? std::strtol(text, nullptr, 10) : 0;
}

}  // namespace

extern "C" int clock_gettime(clockid_t id, timespec *ts)
{
    using ClockGettime = int (*)(clockid_t, timespec *);
    static const auto real = reinterpret_cast<ClockGettime>(dlsym(RTLD_NEXT, "clock_gettime"));
    const int result = real(id, ts);
    if (result == 0 && id == CLOCK_BOOTTIME)
        ts->tv_sec += SuspendedSeconds();
    return result;
}
