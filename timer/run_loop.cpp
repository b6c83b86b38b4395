#include "main_window/form1.h"
#include "platform/platform.h"
#include "timer/face_values.h"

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

// The face changes when t mod 10 ms reaches 5 (the hundredths round to nearest); wake 2 ms later.
void PaceTheFace(int64_t baseTick)
{
    platform::eventPump().SetWakePhase(int(((baseTick + 7) % 10 + 10) % 10));
}

void CountUp(Form1 &f)
{
    PaceTheFace(f.BaseTick);
    do {
        DrawFace(f, platform::tickCounter().GetTickCount() - f.BaseTick);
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
    PaceTheFace(f.BaseTick);
    do {
        const int64_t t = f.BaseTick - platform::tickCounter().GetTickCount();
        if (t < 0)
            RunOut(f);
        DrawFace(f, t);  // past zero every value is 0 or below, and the face keeps its zeros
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
    WithdrawAlarmNotice(); // the start sound has ended an alarm still ringing
    Label6->setVisible(false);
    Label7->setVisible(true);
    Label7->setCaption("STOP");
    if (LengthIsZero(*this))
        CountUp(*this);
    else
        CountDown(*this);
}
