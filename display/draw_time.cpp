#include "display/digit_pairs.h"
#include "main_window/form1.h"
#include "main_window/form2.h"
#include "platform/platform.h"

namespace {

template <typename Slot>
void DrawPair(Slot *tens, Slot *ones, int value, int topDigit)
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

void Form1::DrawAllTime()
{
    const int h = platform::timeOfDay().Hour();
    if (!TimerMode)
        SetAmPm(*this, h);
    DrawHourPair(*this, h);
    DrawPair(Picture4, Picture5, platform::timeOfDay().Minute(), 5);
    DrawPair(Image1, Image2, int16_t(platform::timeOfDay().Second()), 5);
}

void Form1::DrawTime()
{
    const int h = platform::timeOfDay().Hour();
    if (!TimerMode)
        SetAmPm(*this, h);
    if (h != LastHour) {
        LastHour = h;
        DrawHourPair(*this, h);
    }
    const int m = platform::timeOfDay().Minute();
    if (m != LastMinute) {
        LastMinute = m;
        DrawPair(Picture4, Picture5, m, 5);
    }
    const int16_t s = int16_t(platform::timeOfDay().Second());
    if (s == LastSecond)
        return;
    LastSecond = s;
    DrawPair(Image1, Image2, s, 5);
}

void Form1::Timer1_Timer() { DrawTime(); }
