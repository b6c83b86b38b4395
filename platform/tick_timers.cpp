#include "platform/timer_fd.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <sys/timerfd.h>
#include <unistd.h>

namespace platform {
namespace {

// A precise Qt timer: the run's wakes are at most 20 ms apart, so the few milliseconds a coarse
// timer may add would show as a late face. Used where the kernel has no timerfd.
class QtTickTimer final : public TickTimer {
public:
    explicit QtTickTimer(std::function<void()> onFire)
    {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, std::move(onFire));
    }

    // The tick counter counts whole milliseconds: waiting `tick - now` of them from part-way
    // through `now` ends at or just after `tick`, never before.
    void fireAt(int64_t tick) override
    {
        const int64_t wait = std::clamp<int64_t>(tick - tickCounter().now(), 0, 24 * 3600 * 1000);
        timer.start(int(wait));
    }

    void cancel() override { timer.stop(); }

private:
    QTimer timer;
};

// A timerfd on CLOCK_BOOTTIME, the tick counter's own clock, armed for the absolute moment: the
// wake comes in the very millisecond asked for, after a suspend too, and moving the moment is one
// call to the kernel rather than a timer taken out of the event loop's list and put back at each
// of a run's hundred wakes a second. Arming it again also takes back its readiness, so a wake that
// asks for the next moment costs no read.
class TimerFdTickTimer final : public TickTimer {
public:
    TimerFdTickTimer(const TimerFdCalls &kernel, int descriptor, std::function<void()> onFire)
        : calls(kernel), fd(descriptor), handler(std::move(onFire)), notifier(fd, QSocketNotifier::Read)
    {
        notifier.setEnabled(false);
        QObject::connect(&notifier, &QSocketNotifier::activated, [this] { wake(); });
    }

    ~TimerFdTickTimer() override
    {
        notifier.setEnabled(false);
        close(fd);
    }

    void fireAt(int64_t tick) override
    {
        arm(std::max<int64_t>(tick, 1));  // zero would disarm: a moment long past fires at once
        armed = true;
        if (!notifier.isEnabled())
            notifier.setEnabled(true);
    }

    void cancel() override
    {
        arm(0);
        armed = false;
        notifier.setEnabled(false);  // out of the event loop's wait while it has nothing to wait for
    }

private:
    void arm(int64_t tick)
    {
        itimerspec expiry{};
        expiry.it_value.tv_sec = time_t(tick / 1000);
        expiry.it_value.tv_nsec = long(tick % 1000) * 1000000;
        calls.setTime(fd, tick ? TFD_TIMER_ABSTIME : 0, &expiry, nullptr);
    }

    void wake()
    {
        armed = false;
        handler();
        if (!armed)
            cancel();  // still readable: without this the loop would wake again at once
    }

    const TimerFdCalls calls;
    const int fd;
    std::function<void()> handler;
    QSocketNotifier notifier;
    bool armed = false;
};

class RealTickTimers final : public TickTimers {
public:
    explicit RealTickTimers(const TimerFdCalls &kernel) : calls(kernel) {}

    std::unique_ptr<TickTimer> make(std::function<void()> onFire) override
    {
        const int fd = calls.create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd < 0)
            return std::make_unique<QtTickTimer>(std::move(onFire));
        return std::make_unique<TimerFdTickTimer>(calls, fd, std::move(onFire));
    }

private:
    const TimerFdCalls calls;
};

}  // namespace

std::unique_ptr<TickTimers> makeTimerFdTickTimers(const TimerFdCalls &calls)
{
    return std::make_unique<RealTickTimers>(calls);
}

template <> TickTimers *makeReal<TickTimers>()
{
    return makeTimerFdTickTimers(KernelTimerFdCalls()).release();
}

}  // namespace platform
