#include "platform/platform.h"

#include <QTimer>
#include <algorithm>

namespace platform {
namespace {

// A precise Qt timer: the run's wakes are at most 20 ms apart, so the few milliseconds a coarse
// timer may add would show as a late face.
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

class QtTickTimers final : public TickTimers {
public:
    std::unique_ptr<TickTimer> make(std::function<void()> onFire) override
    {
        return std::make_unique<QtTickTimer>(std::move(onFire));
    }
};

}  // namespace

template <> TickTimers *makeReal<TickTimers>() { return new QtTickTimers; }

}  // namespace platform
