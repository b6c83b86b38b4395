#include "platform/real_platform.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace platform {
namespace {

// Delivers what is pending; then sleeps until an event arrives or the tick counter reaches its next
// hundredth (at the phase set), whichever comes first, so that a run loop neither spins nor misses one.
class QtEventPump final : public EventPump {
public:
    explicit QtEventPump(TickCounter *counter) : ticks(counter)
    {
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
    }

    void DoEvents() override
    {
        // The repaint of what the pass just drew is pending: deliver it first, or it would cut the
        // sleep short and the loop would make two passes a hundredth.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const int untilPhase = int((wakePhase - ticks->GetTickCount() % 10 + 10) % 10);
        wake.start(untilPhase == 0 ? 10 : untilPhase);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        wake.stop();
    }

    void SetWakePhase(int tickMod10) override { wakePhase = tickMod10; }

private:
    TickCounter *ticks;
    QTimer wake;
    int wakePhase = 0;
};

}  // namespace

EventPump *makeQtEventPump(TickCounter *ticks) { return new QtEventPump(ticks); }

}  // namespace platform
