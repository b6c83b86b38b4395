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

void Form1::Form_KeyDown(int, int)
{
    if (Running)
        return;
    WithdrawAlarmNotice();
    if (Picture6->Visible())
        platform::sound().sndPlaySoundA("end.wav", platform::SND_SYNC);
    Picture6->setVisible(false);
    Label4->setVisible(true);
    Label6->setBackColor(vbBlack);
    Label6->setVisible(true);
    Label7->setVisible(false);
}

void Form1::AcknowledgeAlarm()
{
    if (!TimerMode || Running)
        return;
    WithdrawAlarmNotice();
    if (Picture6->Visible())
        platform::sound().sndPlaySoundA("end.wav", platform::SND_SYNC);
    Picture6->setVisible(false);
    Label4->setVisible(true);
    Label6->setBackColor(vbBlack);
}
