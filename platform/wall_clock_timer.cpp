#include "platform/platform.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace platform {

namespace {

int CreateTimerFd() { return timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC); }

int ArmTimerFd(int fd, int64_t microsecondsSinceEpoch)
{
    itimerspec expiry{};
    expiry.it_value.tv_sec = time_t(microsecondsSinceEpoch / 1000000);
    expiry.it_value.tv_nsec = long(microsecondsSinceEpoch % 1000000) * 1000;
    const int flags = microsecondsSinceEpoch ? TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET : 0;
    return timerfd_settime(fd, flags, &expiry, nullptr);
}

ssize_t ReadTimerFd(int fd, uint64_t *expirations) { return read(fd, expirations, sizeof *expirations); }

}  // namespace

TimerFdCalls &timerFdCalls()
{
    static TimerFdCalls calls{CreateTimerFd, ArmTimerFd, ReadTimerFd};
    return calls;
}

namespace {

// A timerfd on CLOCK_REALTIME with an absolute expiry: the kernel ends the wait when the wall
// clock reaches the moment, and TFD_TIMER_CANCEL_ON_SET ends it early when the clock is set or
// jumps on resume. The event loop watches the descriptor, so a waiting timer costs no wakeup.
class TimerFdWallClockTimer final : public WallClockTimer {
public:
    explicit TimerFdWallClockTimer(std::function<void()> handler) : onFire(std::move(handler))
    {
        fd = timerFdCalls().create();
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
        timerFdCalls().arm(fd, std::max<int64_t>(microsecondsSinceEpoch, 1));
    }

    void cancel() override
    {
        if (fd < 0) {
            fallback.stop();
            return;
        }
        timerFdCalls().arm(fd, 0);
    }

private:
    // One read per wakeup: 8 bytes when the moment came, ECANCELED when the clock was set.
    void take()
    {
        uint64_t expirations = 0;
        const ssize_t got = timerFdCalls().read(fd, &expirations);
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

    std::function<void()> onFire;
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer fallback;
};

class TimerFdWallClockTimers final : public WallClockTimers {
public:
    std::unique_ptr<WallClockTimer> make(std::function<void()> onFire) override
    {
        return std::make_unique<TimerFdWallClockTimer>(std::move(onFire));
    }
};

}  // namespace

template <> WallClockTimers *makeReal<WallClockTimers>() { return new TimerFdWallClockTimers; }

}  // namespace platform
