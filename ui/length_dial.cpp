#include "ui/clock_window.h"
#include "ui/digit_glyphs.h"

namespace {

// Right steps down, any other button up, wrapping within 0..top.
int StepDigit(int digit, int top, Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        return digit - 1 < 0 ? top : digit - 1;
    return digit + 1 > top ? 0 : digit + 1;
}

}  // namespace

void ClockWindow::onMinuteTensPressed(Qt::MouseButton button)
{
    if (running || !timerMode)
        return;
    dialledMinutes[0] = StepDigit(dialledMinutes[0], 5, button);
    firstPairTens->setPicture(Glyph(dialledMinutes[0]));
}

void ClockWindow::onMinuteOnesPressed(Qt::MouseButton button)
{
    if (running || !timerMode)
        return;
    dialledMinutes[1] = StepDigit(dialledMinutes[1], 9, button);
    firstPairOnes->setPicture(Glyph(dialledMinutes[1]));
}

void ClockWindow::onSecondTensPressed(Qt::MouseButton button)
{
    if (running || !timerMode)
        return;
    dialledSeconds[0] = StepDigit(dialledSeconds[0], 5, button);
    secondPairTens->setPicture(Glyph(dialledSeconds[0]));
}

void ClockWindow::onSecondOnesPressed(Qt::MouseButton button)
{
    if (running || !timerMode)
        return;
    dialledSeconds[1] = StepDigit(dialledSeconds[1], 9, button);
    secondPairOnes->setPicture(Glyph(dialledSeconds[1]));
}
