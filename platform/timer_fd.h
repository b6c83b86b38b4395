#pragma once
// The kernel calls under the real wall-clock timers: a timerfd on CLOCK_REALTIME, armed for an
// absolute moment and cancelled when the clock is set. Tests hand in calls of their own to play a
// clock that is set (the read fails with ECANCELED) without setting the machine's clock.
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

std::unique_ptr<WallClockTimers> makeTimerFdWallClockTimers(const TimerFdCalls &calls);

}  // namespace platform
