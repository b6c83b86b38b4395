#include "main_window/form1.h"
#include "platform/platform.h"
#include "timer/face_values.h"

#include <algorithm>
#include <cstdint>

namespace {

bool LengthIsZero(const Form1 &f)
{
    return f.PresetMin[0] == 0 && f.PresetMin[1] == 0 && f.PresetSec[0] == 0 && f.PresetSec[1] == 0;
}

int64_t LengthMs(const Form1 &f)
{
    return 600000 * int64_t(f.PresetMin[0].Int()) + 60000 * int64_t(f.PresetMin[1].Int()) +
           10000 * int64_t(f.PresetSec[0]) + 1000 * int64_t(f.PresetSec[1]);
}

void DrawFace(Form1 &f, int64_t t)
{
    const FaceValues face = FaceValuesOf(t);
    f.DrawTimer(face.minutes, face.seconds, face.hundredths);
}

// The face rounds, so its reading changes at moments that depend on the direction of the run;
// sleep until 1 ms past the next one, so that the next pass reads the new value.
void PaceTheFace(int64_t tick, int64_t t, int step, int64_t endTick)
{
    platform::eventPump().WakeAt(std::min(tick + MillisecondsToNextFace(t, step) + 1, endTick));
}

void CountUp(Form1 &f)
{
    do {
        const int64_t tick = platform::tickCounter().GetTickCount();
        const int64_t t = tick - f.BaseTick;
        DrawFace(f, t);
        PaceTheFace(tick, t, +1, INT64_MAX);
        platform::eventPump().DoEvents();
    } while (f.Running);
}

void RunOut(Form1 &f)
{
    f.Running = false;
    platform::sound().sndPlaySoundA("end.wav", platform::SND_ASYNC | platform::SND_LOOP);
    f.NotifyAlarm();
    f.PresetMin[0] = 0;
    f.PresetMin[1] = 0;
    f.PresetSec[0] = 0;
    f.PresetSec[1] = 0;
    f.DrawTimer(0, 0, 0);
    f.Label7->setVisible(false);
    f.Label6->setVisible(true);
}

void CountDown(Form1 &f)
{
    f.BaseTick = platform::tickCounter().GetTickCount() + LengthMs(f);
    do {
        const int64_t tick = platform::tickCounter().GetTickCount();
        const int64_t t = f.BaseTick - tick;
        if (t < 0)
            RunOut(f);
        DrawFace(f, t);  // past zero every value is 0 or below, and the face keeps its zeros
        // The run-out pass comes 1 ms after the end tick, the first moment t is below 0.
        PaceTheFace(tick, t, -1, f.BaseTick + 1);
        platform::eventPump().DoEvents();
    } while (f.Running);
}

}  // namespace

// Returns only when the run has ended; every other handler runs inside its event pump.
void Form1::Label6_Click()
{
    Picture6->setVisible(true);
    Label4->setVisible(false);
    Running = true;
    BaseTick = platform::tickCounter().GetTickCount();
    platform::sound().sndPlaySoundA("start.wav", platform::SND_ASYNC);
    WithdrawAlarmNotice();  // the start sound has ended an alarm still ringing
    Label6->setVisible(false);
    Label7->setVisible(true);
    Label7->setCaption("STOP");
    if (LengthIsZero(*this))
        CountUp(*this);
    else
        CountDown(*this);
}
