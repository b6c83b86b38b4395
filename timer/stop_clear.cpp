#include "main_window/form1.h"
#include "main_window/vb_units.h"
#include "platform/platform.h"

void Form1::Label7_Click()
{
    if (Label7->Caption() == "STOP") {
        Running = false;
        Picture6->setVisible(false);
        Label4->setVisible(true);
        Label7->setCaption("CLEAR");
        return;
    }
    DrawTimer(0, 0, 0);
    PresetMin[0] = 0;
    PresetMin[1] = 0;
    PresetSec[0] = 0;
    PresetSec[1] = 0;
    Label6->setBackColor(vbBlack);
    Label6->setVisible(true);
    Label7->setVisible(false);
}

// With no run in progress the running indicator is shown exactly in the alarm state: then one last
// play of end.wav takes the place of the loop. The indicator goes and "CL" comes back in any case.
void Form1::EndAlarm(int soundFlags)
{
    WithdrawAlarmNotice();
    if (!Running && Picture6->Visible())
        platform::sound().sndPlaySoundA("end.wav", soundFlags);
    Picture6->setVisible(false);
    Label4->setVisible(true);
}

void Form1::Form_KeyDown(int, int)
{
    if (Running)
        return;
    EndAlarm(platform::SND_SYNC);
    Label6->setBackColor(vbBlack);
    Label6->setVisible(true);
    Label7->setVisible(false);
}

void Form1::AcknowledgeAlarm()
{
    if (!TimerMode || Running)
        return;
    EndAlarm(platform::SND_SYNC);
    Label6->setBackColor(vbBlack);
}
