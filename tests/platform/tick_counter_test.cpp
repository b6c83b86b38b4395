// The real tick counter through a suspend, played by a preloaded shim (suspend_shim.cpp) that moves
// CLOCK_BOOTTIME on as a sleep does and leaves CLOCK_MONOTONIC, which stops in one, where it is.
#include "platform/platform.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

// The kernel's own boot time, past the shim.
int64_t KernelBootMs()
{
    timespec ts{};
    syscall(SYS_clock_gettime, CLOCK_BOOTTIME, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool Sleep(const QString &path, int64_t seconds)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(QByteArray::number(seconds)) > 0;
}

constexpr int64_t kSuspendSeconds = 3 * 24 * 3600;

TEST(RealTickCounter, CountsTheTimeTheMachineSlept)
{
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString suspended = dir.filePath("suspended");
    ASSERT_EQ(qgetenv("KIRO_SHIM_SUSPENDED"), QByteArray()) << "set by the test itself";
    qputenv("KIRO_SHIM_SUSPENDED", suspended.toLocal8Bit());
    ASSERT_TRUE(Sleep(suspended, kSuspendSeconds));
    timespec shimmed{};
    clock_gettime(CLOCK_BOOTTIME, &shimmed);
    ASSERT_GT(int64_t(shimmed.tv_sec) * 1000 - KernelBootMs(), (kSuspendSeconds - 1) * 1000)
        << "the suspend shim is not loaded (LD_PRELOAD)";
    ASSERT_TRUE(QFile::remove(suspended));

    const std::unique_ptr<platform::TickCounter> ticks(platform::makeReal<platform::TickCounter>());
    const int64_t before = ticks->now(), kernelBefore = KernelBootMs();
    EXPECT_LE(std::abs(before - kernelBefore), 50) << "the counter is not on the boot time";
    ASSERT_TRUE(Sleep(suspended, kSuspendSeconds));
    const int64_t after = ticks->now();
    qunsetenv("KIRO_SHIM_SUSPENDED");
    EXPECT_GE(after - before, kSuspendSeconds * 1000) << "the sleep went uncounted";
    EXPECT_LT(after - before, kSuspendSeconds * 1000 + 5000);
}

}  // namespace
