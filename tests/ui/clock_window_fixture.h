#pragma once
// A freshly loaded ClockWindow on fake time, ticks, pump and sound, and ways to read its face back.
#include "support/fake_platform.h"
#include "ui/clock_window.h"
#include "ui/window_settings.h"

#include <QString>
#include <gtest/gtest.h>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// "hh mm ss" from the glyphs the six slots show; '?' for a slot showing no glyph.
QString Face(const ClockWindow &f);
QString Length(const ClockWindow &f);  // the countdown length as "mm:ss"
// The window's place as the settings file stores it, and a place in the window given that way.
float LeftTwips(const ClockWindow &f);
float TopTwips(const ClockWindow &f);
QPointF AtTwips(double x, double y);

class ClockWindowTest : public ::testing::Test {
protected:
    fake::Platform fakes;
    ClockWindow &form();  // loads the window on first use, at the fake time set before

    void clickLabel(Label *label);
    void doubleClickLabel(Label *label);
    void pressSlot(PictureBox *slot, Qt::MouseButton button);
    void doubleClickSlot(PictureBox *slot, Qt::MouseButton button);
};
