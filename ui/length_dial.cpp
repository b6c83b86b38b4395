/*
 * Turns a press on a digit of the first two pairs into one step of the model's length. The four
 * handlers differ only in the digit they name; stepDigit lets the model decide and then redraws
 * that one digit.
 */
#include "ui/clock_window.h"
#include "ui/digit_glyphs.h"

// Right steps down, any other button up.
void ClockWindow::stepDigit(ClockModel::Digit digit, Qt::MouseButton button)
{
    // When the model reports no step, the face stays as it is, whatever it shows.
    if (!model.stepDigit(digit, button == Qt::RightButton ? ClockModel::Step::Down : ClockModel::Step::Up))
        return;
    // Read after the step, so the glyph set below is the new digit.
    const ClockModel::Length &length = model.length();
    switch (digit) {
    case ClockModel::Digit::MinuteTens: firstPairTens->setPicture(Glyph(length.minuteTens)); break;
    case ClockModel::Digit::MinuteOnes: firstPairOnes->setPicture(Glyph(length.minuteOnes)); break;
    case ClockModel::Digit::SecondTens: secondPairTens->setPicture(Glyph(length.secondTens)); break;
    case ClockModel::Digit::SecondOnes: secondPairOnes->setPicture(Glyph(length.secondOnes)); break;
    }
}

void ClockWindow::onMinuteTensPressed(Qt::MouseButton button)
{
    stepDigit(ClockModel::Digit::MinuteTens, button);
}
void ClockWindow::onMinuteOnesPressed(Qt::MouseButton button)
{
    stepDigit(ClockModel::Digit::MinuteOnes, button);
}
void ClockWindow::onSecondTensPressed(Qt::MouseButton button)
{
    stepDigit(ClockModel::Digit::SecondTens, button);
}
void ClockWindow::onSecondOnesPressed(Qt::MouseButton button)
{
    stepDigit(ClockModel::Digit::SecondOnes, button);
}
