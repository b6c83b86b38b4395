#include "core/digit_pairs.h"
#include "platform/platform.h"
#include "ui/clock_window.h"
#include "ui/digit_glyphs.h"

namespace {

template <typename Slot> void DrawPair(Slot *tens, Slot *ones, int value, int topDigit)
{
    if (const auto glyphs = PairRule(value, topDigit)) {
        tens->setPicture(Glyph(glyphs->tens));
        ones->setPicture(Glyph(glyphs->ones));
    }
}

}  // namespace

void ClockWindow::drawRunFace(int minutes, int seconds, int hundredths)
{
    const OnePicture change(this);
    DrawPair(firstPairTens, firstPairOnes, minutes, 5);
    DrawPair(secondPairTens, secondPairOnes, seconds, 5);
    DrawPair(thirdPairTens, thirdPairOnes, hundredths, 9);
}

namespace {

void DrawHourPair(ClockWindow &f, int h)
{
    const PairGlyphs glyphs = HourPair(h);
    f.firstPairTens->setPicture(Glyph(glyphs.tens));
    f.firstPairOnes->setPicture(Glyph(glyphs.ones));
}

void SetAmPm(ClockWindow &f, int h)
{
    if (h > 11) {
        f.amIndicator->setVisible(false);
        f.pmIndicator->setVisible(true);
    } else {
        f.amIndicator->setVisible(true);
        f.pmIndicator->setVisible(false);
    }
}

}  // namespace

// Hour, minute and second come from one reading of the clock, like in drawTimeChanges.
void ClockWindow::drawWholeTime()
{
    const platform::ClockReading now = platform::timeOfDay().now();
    const OnePicture change(this);
    if (model.mode() == ClockModel::Mode::Clock)
        SetAmPm(*this, now.hour);
    DrawHourPair(*this, now.hour);
    DrawPair(secondPairTens, secondPairOnes, now.minute, 5);
    DrawPair(thirdPairTens, thirdPairOnes, now.second, 5);
}

// One reading of the clock: three reads could straddle a change and show 10 00 00 for 11:00:00,
// and with one tick a second such a face would stay up for a whole second.
void ClockWindow::drawTimeChanges()
{
    const platform::ClockReading now = platform::timeOfDay().now();
    const int h = now.hour;
    const OnePicture change(this);  // the AM or PM sign included
    if (model.mode() == ClockModel::Mode::Clock)
        SetAmPm(*this, h);
    if (h != shownHour) {
        shownHour = h;
        DrawHourPair(*this, h);
    }
    const int m = now.minute;
    if (m != shownMinute) {
        shownMinute = m;
        DrawPair(secondPairTens, secondPairOnes, m, 5);
    }
    const int s = now.second;
    if (s == shownSecond)
        return;
    shownSecond = s;
    DrawPair(thirdPairTens, thirdPairOnes, s, 5);
}

void ClockWindow::onClockRefresh() { drawTimeChanges(); }
