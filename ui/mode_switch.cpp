#include "ui/clock_window.h"
#include "ui/digit_glyphs.h"

void ClockWindow::onClockModeClicked()
{
    if (model.isCounting())
        return;  // the label is hidden during a run
    clockRefresh->setEnabled(true);
    drawWholeTime();  // still in timer mode: the AM or PM sign comes with the refresh's first tick
    const ClockModel::Acknowledged alarm = model.showClock();
    // Played without waiting, so that the new mode shows at once.
    finishAcknowledgement(alarm, platform::Wait::No);
    showModelOnLabels();
}

void ClockWindow::onTimerModeClicked()
{
    const ClockModel::Acknowledged alarm = model.showTimer();
    if (alarm == ClockModel::Acknowledged::Nothing)
        return;
    clockRefresh->setEnabled(false);
    {
        const OnePicture change(this);
        for (PictureBox *slot : {firstPairTens, firstPairOnes, secondPairTens, secondPairOnes})
            slot->setPicture(Glyph(0));
        thirdPairTens->setPicture(Glyph(0));
        thirdPairOnes->setPicture(Glyph(0));
        amIndicator->setVisible(false);
        pmIndicator->setVisible(false);
    }
    finishAcknowledgement(alarm, platform::Wait::No);
    showModelOnLabels();
}
