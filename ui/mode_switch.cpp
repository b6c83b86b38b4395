#include "platform/platform.h"
#include "ui/clock_window.h"
#include "ui/digit_glyphs.h"
#include "ui/face_colours.h"

#include <QString>

void ClockWindow::onClockModeClicked()
{
    clockRefresh->setEnabled(true);
    drawWholeTime();
    modeCaption->setCaption(QString::fromUtf8("現在時刻"));
    timerModeButton->setBackColour(kBlack);
    timerModeButton->setForeColour(kOrange);
    clockModeButton->setBackColour(kRed);
    clockModeButton->setForeColour(kBlack);
    startButton->setBackColour(kBlack);
    startButton->setVisible(false);
    stopClearButton->setVisible(false);
    endAlarm(platform::Wait::No);
    timerMode = false;
}

void ClockWindow::onTimerModeClicked()
{
    if (running)
        return;
    clockRefresh->setEnabled(false);
    modeCaption->setCaption(QString::fromUtf8("計測機"));
    firstPairTens->setPicture(Glyph(0));
    firstPairOnes->setPicture(Glyph(0));
    secondPairTens->setPicture(Glyph(0));
    secondPairOnes->setPicture(Glyph(0));
    thirdPairTens->setPicture(Glyph(0));
    thirdPairOnes->setPicture(Glyph(0));
    timerModeButton->setBackColour(kRed);
    timerModeButton->setForeColour(kBlack);
    clockModeButton->setBackColour(kBlack);
    clockModeButton->setForeColour(kOrange);
    amIndicator->setVisible(false);
    pmIndicator->setVisible(false);
    // A click on a mode label in the alarm state ends the alarm, as a key would; played without
    // waiting, so that the new mode shows at once.
    endAlarm(platform::Wait::No);
    startButton->setVisible(true);
    timerMode = true;
    dialledMinutes[0] = 0;
    dialledMinutes[1] = 0;
    dialledSeconds[0] = 0;
    dialledSeconds[1] = 0;
}
