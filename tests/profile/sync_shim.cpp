// Preloaded into the flush test: notes each fdatasync and rename (or renameat) in the order the process makes
// them (in the file KIRO_SHIM_LOG names), and makes fdatasync fail with EIO while KIRO_SHIM_FAIL_SYNC
// is set, as a disk that loses the write does.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

void note(const char *what)
{
    const char *log = getenv("KIRO_SHIM_LOG");
    if (!log)
        return;
    FILE *f = std::fopen(log, "a");
    if (!f)
        return;
    std::fprintf(f, "%s\n", what);
    std::fclose(f);
}

}  // namespace

extern "C" int fdatasync(int fd)
{
    note("fdatasync");
    if (getenv("KIRO_SHIM_FAIL_SYNC")) {
        errno = EIO;
        return -1;
    }
    auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}

extern "C" int rename(const char *from, const char *to)
{
    note("rename");
    auto real = reinterpret_cast<int (*)(const char *, const char *)>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

extern "C" int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    note("rename");
    auto real = reinterpret_cast<int (*)(int, const char *, int, const char *)>(dlsym(RTLD_NEXT, "renameat"));
    return real(fromFolder, from, toFolder, to);
}
