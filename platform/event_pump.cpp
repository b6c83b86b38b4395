#include "platform/platform.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace platform {
namespace {

// Delivers what is pending; then sleeps until an event arrives or the tick counter reaches the
// moment asked for, whichever comes first.
class QtEventPump final : public EventPump {
public:
    QtEventPump()
    {
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
    }

    // One call: Qt delivers what is pending, repaints included, before it decides to wait.
    void processEvents() override
    {
        const int64_t now = tickCounter().now();
        const int64_t until = wakeTick.value_or(now + 10);
        wakeTick.reset();
        if (until <= now) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return;
        }
        // The tick counter counts whole milliseconds: waiting until - now of them from part-way
        // through `now` ends at or just after `until`, never before.
        wake.start(int(std::min<int64_t>(until - now, 1000)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        wake.stop();
    }

    void wakeAt(int64_t tick) override { wakeTick = tick; }

private:
    QTimer wake;
    std::optional<int64_t> wakeTick;
};

}  // namespace

template <> EventPump *makeReal<EventPump>() { return new QtEventPump; }

}  // namespace platform
