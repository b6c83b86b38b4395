/*
 * Edits the countdown length one digit at a time: a press on a digit's picture steps that preset
 * digit and redraws it. START later reads all four, and four zeros make it count up instead.
 */
#include "main_window/form1.h"
#include "main_window/form2.h"

namespace {

constexpr int kRightButton = 2;

// Right steps down, any other button up, wrapping within 0..top.
int StepDigit(int digit, int top, int Button)
{
    if (Button == kRightButton)
        return digit - 1 < 0 ? top : digit - 1;
    return digit + 1 > top ? 0 : digit + 1;
}

}  // namespace

void Form1::Picture1_MouseDown(int Button, int, float, float)
{
    // Presses also arrive during a run, through its event pump, and the run-out notification still
    // reads the preset.
    if (Running || !TimerMode)
        return;
    PresetMin[0] = StepDigit(PresetMin[0].Int(), 5, Button);
    Picture1->setPicture(Glyph(PresetMin[0].Int()));
}

void Form1::Picture2_MouseDown(int Button, int, float, float)
{
    if (Running || !TimerMode)
        return;
    PresetMin[1] = StepDigit(PresetMin[1].Int(), 9, Button);
    Picture2->setPicture(Glyph(PresetMin[1].Int()));
}

void Form1::Picture4_MouseDown(int Button, int, float, float)
{
    if (Running || !TimerMode)
        return;
    PresetSec[0] = int16_t(StepDigit(PresetSec[0], 5, Button));
    Picture4->setPicture(Glyph(PresetSec[0]));
}

void Form1::Picture5_MouseDown(int Button, int, float, float)
{
    if (Running || !TimerMode)
        return;
    // Nothing carries into the tens: an up step on 59 seconds gives 50.
    PresetSec[1] = int16_t(StepDigit(PresetSec[1], 9, Button));
    Picture5->setPicture(Glyph(PresetSec[1]));
}
