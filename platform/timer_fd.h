#pragma once
// The kernel calls under the real timers: a timerfd armed for an absolute moment, on CLOCK_REALTIME
// and cancelled when the clock is set for the wall-clock timers, on CLOCK_BOOTTIME for the tick
// timers. Tests hand in calls of their own to play a clock that is set (the read fails with
// ECANCELED) without setting the machine's clock, or a kernel without timerfd.
#include "platform/platform.h"

#include <ctime>
#include <memory>
#include <sys/types.h>

struct itimerspec;

namespace platform {

struct TimerFdCalls {
    int (*create)(int clockId, int flags);
    int (*setTime)(int fd, int flags, const itimerspec *expiry, itimerspec *previous);
    ssize_t (*read)(int fd, void *buffer, size_t size);
};

// The kernel's own calls.
TimerFdCalls KernelTimerFdCalls();

std::unique_ptr<WallClockTimers> makeTimerFdWallClockTimers(const TimerFdCalls &calls);
// Falls back to the event loop's own timers when no timerfd can be made.
std::unique_ptr<TickTimers> makeTimerFdTickTimers(const TimerFdCalls &calls);

}  // namespace platform
