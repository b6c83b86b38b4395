#include "platform/timer_fd.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace platform {

namespace {

// An absolute moment on the wall clock, cancelled early by a clock set; 0 disarms.
int Arm(const TimerFdCalls &calls, int fd, int64_t microsecondsSinceEpoch)
{
    itimerspec expiry{};
    expiry.it_value.tv_sec = time_t(microsecondsSinceEpoch / 1000000);
    expiry.it_value.tv_nsec = long(microsecondsSinceEpoch % 1000000) * 1000;
    const int flags = microsecondsSinceEpoch ? TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET : 0;
    return calls.setTime(fd, flags, &expiry, nullptr);
}

// A timerfd on CLOCK_REALTIME with an absolute expiry: the kernel ends the wait when the wall
// clock reaches the moment, and TFD_TIMER_CANCEL_ON_SET ends it early when the clock is set or
// jumps on resume. The event loop watches the descriptor, so a waiting timer costs no wakeup.
class TimerFdWallClockTimer final : public WallClockTimer {
public:
    TimerFdWallClockTimer(const TimerFdCalls &kernel, std::function<void()> handler)
        : calls(kernel), onFire(std::move(handler))
    {
        fd = calls.create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd < 0) {
            fallback.setSingleShot(true);
            fallback.setTimerType(Qt::PreciseTimer);
            QObject::connect(&fallback, &QTimer::timeout, [this] { this->onFire(); });
            return;
        }
        notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { take(); });
    }

    ~TimerFdWallClockTimer() override
    {
        notifier.reset();
        if (fd >= 0)
            close(fd);
    }

    void fireAt(int64_t microsecondsSinceEpoch) override
    {
        if (fd < 0) {
            fallBackTo(microsecondsSinceEpoch);
            return;
        }
        // An expiry of zero would disarm the timer instead: a moment long past fires at once.
        Arm(calls, fd, std::max<int64_t>(microsecondsSinceEpoch, 1));
        notifier->setEnabled(true);
    }

    void cancel() override
    {
        if (fd < 0) {
            fallback.stop();
            return;
        }
        // A disarmed descriptor never becomes readable; left out of the event loop's wait, it costs
        // nothing at the wakes of a run.
        Arm(calls, fd, 0);
        notifier->setEnabled(false);
    }

private:
    // One read per wakeup: 8 bytes when the moment came, ECANCELED when the clock was set.
    void take()
    {
        uint64_t expirations = 0;
        const ssize_t got = calls.read(fd, &expirations, sizeof expirations);
        if (got < 0 && errno != ECANCELED)
            return;  // nothing there after all
        onFire();
    }

    // Without timerfd, a wait on the monotonic clock: right unless the clock is set meanwhile.
    void fallBackTo(int64_t microsecondsSinceEpoch)
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const int64_t left = microsecondsSinceEpoch - (int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
        fallback.start(int(std::max<int64_t>(0, (left + 999) / 1000)));
    }

    const TimerFdCalls calls;
    std::function<void()> onFire;
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer fallback;
};

class TimerFdWallClockTimers final : public WallClockTimers {
public:
    explicit TimerFdWallClockTimers(const TimerFdCalls &kernel) : calls(kernel) {}
    std::unique_ptr<WallClockTimer> make(std::function<void()> onFire) override
    {
        return std::make_unique<TimerFdWallClockTimer>(calls, std::move(onFire));
    }

private:
    const TimerFdCalls calls;
};

ssize_t ReadDescriptor(int fd, void *buffer, size_t size) { return ::read(fd, buffer, size); }

}  // namespace

TimerFdCalls KernelTimerFdCalls() { return {timerfd_create, timerfd_settime, ReadDescriptor}; }

std::unique_ptr<WallClockTimers> makeTimerFdWallClockTimers(const TimerFdCalls &calls)
{
    return std::make_unique<TimerFdWallClockTimers>(calls);
}

template <> WallClockTimers *makeReal<WallClockTimers>()
{
    return makeTimerFdWallClockTimers(KernelTimerFdCalls()).release();
}

}  // namespace platform
