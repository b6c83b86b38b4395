#include "display/digit_pairs.h"
#include "main_window/form1.h"
#include "main_window/form2.h"
#include "platform/platform.h"

namespace {

template <typename Slot> void DrawPair(Slot *tens, Slot *ones, int value, int topDigit)
{
    if (const auto glyphs = PairRule(value, topDigit)) {
        tens->setPicture(Glyph(glyphs->tens));
        ones->setPicture(Glyph(glyphs->ones));
    }
}

}  // namespace

void Form1::DrawTimer(int16_t hNum, int16_t mNum, int16_t sNum)
{
    DrawPair(Picture1, Picture2, hNum, 5);
    DrawPair(Picture4, Picture5, mNum, 5);
    DrawPair(Image1, Image2, sNum, 9);
}

namespace {

void DrawHourPair(Form1 &f, int h)
{
    const PairGlyphs glyphs = HourPair(h);
    f.Picture1->setPicture(Glyph(glyphs.tens));
    f.Picture2->setPicture(Glyph(glyphs.ones));
}

void SetAmPm(Form1 &f, int h)
{
    if (h > 11) {
        f.Picture9->setVisible(false);
        f.Picture10->setVisible(true);
    } else {
        f.Picture9->setVisible(true);
        f.Picture10->setVisible(false);
    }
}

}  // namespace

// Hour, minute and second come from one reading of the clock, like in DrawTime.
void Form1::DrawAllTime()
{
    const platform::ClockReading now = platform::timeOfDay().Now();
    if (!TimerMode)
        SetAmPm(*this, now.hour);
    DrawHourPair(*this, now.hour);
    DrawPair(Picture4, Picture5, now.minute, 5);
    DrawPair(Image1, Image2, int16_t(now.second), 5);
}

// One reading of the clock: three reads could straddle a change and show 10 00 00 for 11:00:00,
// and with one tick a second such a face would stay up for a whole second.
void Form1::DrawTime()
{
    const platform::ClockReading now = platform::timeOfDay().Now();
    const int h = now.hour;
    if (!TimerMode)
        SetAmPm(*this, h);
    if (h != LastHour) {
        LastHour = h;
        DrawHourPair(*this, h);
    }
    const int m = now.minute;
    if (m != LastMinute) {
        LastMinute = m;
        DrawPair(Picture4, Picture5, m, 5);
    }
    const int16_t s = int16_t(now.second);
    if (s == LastSecond)
        return;
    LastSecond = s;
    DrawPair(Image1, Image2, s, 5);
}

void Form1::Timer1_Timer() { DrawTime(); }
