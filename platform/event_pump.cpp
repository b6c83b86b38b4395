#include "platform/real_platform.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace platform {
namespace {

// Delivers what is pending; then sleeps until an event arrives or the tick counter reaches its next
// hundredth, whichever comes first, so that a run loop on top of it neither spins nor misses one.
class QtEventPump final : public EventPump {
public:
    explicit QtEventPump(TickCounter *ticks) : ticks(ticks)
    {
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
    }

    void DoEvents() override
    {
        // The repaint of what the pass just drew is pending: deliver it first, or it would cut the
        // sleep short and the loop would make two passes a hundredth.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        wake.start(int(10 - ticks->GetTickCount() % 10));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        wake.stop();
    }

private:
    TickCounter *ticks;
    QTimer wake;
};

}  // namespace

EventPump *makeQtEventPump(TickCounter *ticks) { return new QtEventPump(ticks); }

}  // namespace platform
