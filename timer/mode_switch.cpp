#include "main_window/form1.h"
#include "main_window/form2.h"
#include "main_window/vb_units.h"
#include "platform/platform.h"

#include <QString>

void Form1::Label4_Click()
{
    Timer1->setEnabled(true);
    DrawAllTime();
    Label1->setCaption(QString::fromUtf8("現在時刻"));
    Label5->setBackColor(vbBlack);
    Label5->setForeColor(vbOrange);
    Label4->setBackColor(vbRed);
    Label4->setForeColor(vbBlack);
    Label6->setBackColor(vbBlack);
    Label6->setVisible(false);
    Label7->setVisible(false);
    EndAlarm(platform::SND_ASYNC);
    TimerMode = false;
}

void Form1::Label5_Click()
{
    if (Running)
        return;
    Timer1->setEnabled(false);
    Label1->setCaption(QString::fromUtf8("計測機"));
    Picture1->setPicture(Glyph(0));
    Picture2->setPicture(Glyph(0));
    Picture4->setPicture(Glyph(0));
    Picture5->setPicture(Glyph(0));
    Image1->setPicture(Glyph(0));
    Image2->setPicture(Glyph(0));
    Label5->setBackColor(vbRed);
    Label5->setForeColor(vbBlack);
    Label4->setBackColor(vbBlack);
    Label4->setForeColor(vbOrange);
    Picture9->setVisible(false);
    Picture10->setVisible(false);
    // A click on a mode label in the alarm state ends the alarm, as a key would; played without
    // waiting, so that the new mode shows at once.
    EndAlarm(platform::SND_ASYNC);
    Label6->setVisible(true);
    TimerMode = true;
    PresetMin[0] = 0;
    PresetMin[1] = 0;
    PresetSec[0] = 0;
    PresetSec[1] = 0;
}
