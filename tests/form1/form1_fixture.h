#pragma once
// A freshly loaded Form1 on fake time, ticks, pump and sound, and ways to read its face back.
#include "main_window/form1.h"
#include "support/fake_platform.h"

#include <QString>
#include <gtest/gtest.h>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// "hh mm ss" from the glyphs the six slots show; '?' for a slot showing no glyph.
QString Face(const Form1 &f);
QString Length(const Form1 &f);  // the countdown length as "mm:ss"

class Form1Test : public ::testing::Test {
protected:
    fake::Platform fakes;
    Form1 &form();  // loads the window on first use, at the fake time set before

    void clickLabel(Label *label);
    void doubleClickLabel(Label *label);
    void pressSlot(PictureBox *slot, Qt::MouseButton button);
    void doubleClickSlot(PictureBox *slot, Qt::MouseButton button);
};
