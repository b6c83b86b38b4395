#include "core/face_values.h"
#include "platform/platform.h"
#include "ui/clock_window.h"

#include <algorithm>
#include <cstdint>

namespace {

bool LengthIsZero(const ClockWindow &f)
{
    return f.dialledMinutes[0] == 0 && f.dialledMinutes[1] == 0 && f.dialledSeconds[0] == 0 &&
           f.dialledSeconds[1] == 0;
}

int64_t LengthMs(const ClockWindow &f)
{
    return 600000 * int64_t(f.dialledMinutes[0]) + 60000 * int64_t(f.dialledMinutes[1]) +
           10000 * int64_t(f.dialledSeconds[0]) + 1000 * int64_t(f.dialledSeconds[1]);
}

void DrawFace(ClockWindow &f, int64_t t)
{
    const FaceValues face = FaceValuesOf(t);
    f.drawRunFace(face.minutes, face.seconds, face.hundredths);
}

// The face rounds, so its reading changes at moments that depend on the direction of the run;
// sleep until 1 ms past the next one, so that the next pass reads the new value.
void PaceTheFace(int64_t tick, int64_t t, int step, int64_t endTick)
{
    platform::eventPump().wakeAt(std::min(tick + MillisecondsToNextFace(t, step) + 1, endTick));
}

void CountUp(ClockWindow &f)
{
    do {
        const int64_t tick = platform::tickCounter().now();
        const int64_t t = tick - f.runOrigin;
        DrawFace(f, t);
        PaceTheFace(tick, t, +1, INT64_MAX);
        platform::eventPump().processEvents();
    } while (f.running);
}

void RunOut(ClockWindow &f)
{
    f.running = false;
    platform::sound().play("end.wav", platform::Repeat::Loop, platform::Wait::No);
    f.notifyAlarm();
    f.dialledMinutes[0] = 0;
    f.dialledMinutes[1] = 0;
    f.dialledSeconds[0] = 0;
    f.dialledSeconds[1] = 0;
    f.drawRunFace(0, 0, 0);
    f.stopClearButton->setVisible(false);
    f.startButton->setVisible(true);
}

void CountDown(ClockWindow &f)
{
    f.runOrigin = platform::tickCounter().now() + LengthMs(f);
    do {
        const int64_t tick = platform::tickCounter().now();
        const int64_t t = f.runOrigin - tick;
        if (t < 0)
            RunOut(f);
        DrawFace(f, t);  // past zero every value is 0 or below, and the face keeps its zeros
        // The run-out pass comes 1 ms after the end tick, the first moment t is below 0.
        PaceTheFace(tick, t, -1, f.runOrigin + 1);
        platform::eventPump().processEvents();
    } while (f.running);
}

}  // namespace

// Returns only when the run has ended; every other handler runs inside its event pump.
void ClockWindow::onStartClicked()
{
    runningIndicator->setVisible(true);
    clockModeButton->setVisible(false);
    running = true;
    runOrigin = platform::tickCounter().now();
    platform::sound().play("start.wav", platform::Repeat::Once, platform::Wait::No);
    withdrawAlarmNotice();  // the start sound has ended an alarm still ringing
    startButton->setVisible(false);
    stopClearButton->setVisible(true);
    stopClearButton->setCaption("STOP");
    if (LengthIsZero(*this))
        CountUp(*this);
    else
        CountDown(*this);
}
