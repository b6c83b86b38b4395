#include "platform/real_platform.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace platform {
namespace {

// Delivers what is pending; when nothing is, sleeps until an event arrives or the tick counter
// reaches its next hundredth, so that a run loop on top of it neither spins nor misses a hundredth.
class QtEventPump final : public EventPump {
public:
    explicit QtEventPump(TickCounter *ticks) : ticks(ticks)
    {
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
    }

    void DoEvents() override
    {
        const int untilNextHundredth = int(10 - ticks->GetTickCount() % 10);
        wake.start(untilNextHundredth);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        wake.stop();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

private:
    TickCounter *ticks;
    QTimer wake;
};

}  // namespace

EventPump *makeQtEventPump(TickCounter *ticks) { return new QtEventPump(ticks); }

}  // namespace platform
