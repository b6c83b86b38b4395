/*
 * Turns what a ClockWindow shows into text and numbers that tests can compare, and sends it mouse
 * events as a user would. The mouse helpers get the window through form(), so it is shown and
 * exposed before an event goes to its native window.
 */
#include "clock_window_fixture.h"

#include "ui/digit_glyphs.h"

#include <QTest>
#include <QWindow>

namespace {

template <typename Slot> QChar Digit(const Slot *slot)
{
    // The cache key identifies shared image data, not equal pixels: a slot matches only if it
    // holds Glyph(n) or a copy sharing its data, and anything else reads as '?'.
    const qint64 key = slot->shownImage().cacheKey();
    for (int n = 0; n < 10; ++n)
        if (Glyph(n).cacheKey() == key)
            return QChar('0' + n);
    return '?';
}

}  // namespace

QString Face(const ClockWindow &f)
{
    return QString("%1%2 %3%4 %5%6")
        .arg(Digit(f.firstPairTens), Digit(f.firstPairOnes), Digit(f.secondPairTens), Digit(f.secondPairOnes),
             Digit(f.thirdPairTens), Digit(f.thirdPairOnes));
}

QString Length(const ClockWindow &f) { return f.state().length().text(); }

float LeftTwips(const ClockWindow &f) { return TwipsOfPixels(f.place().x()); }
float TopTwips(const ClockWindow &f) { return TwipsOfPixels(f.place().y()); }
QPointF AtTwips(double x, double y) { return {PixelsOfTwips(x), PixelsOfTwips(y)}; }

ClockWindow &ClockWindowTest::form()
{
    ClockWindow &f = ClockWindow::instance();
    // Later calls find the window visible and skip the wait. A failed wait is recorded, but the
    // window is still returned.
    if (!f.isVisible()) {
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    return f;
}

namespace {
QPoint InWindow(QWidget *control)
{
    // The point lies 3 pixels from the left edge at half height, so (3, 10) in a control 20 high,
    // then moved into window coordinates because the events go to the window, not to the control.
    return control->mapTo(control->window(), QPoint(3, control->height() / 2));
}
}  // namespace

void ClockWindowTest::clickLabel(Label *label)
{
    QTest::mouseClick(form().windowHandle(), Qt::LeftButton, {}, InWindow(label));
}

void ClockWindowTest::doubleClickLabel(Label *label)
{
    QTest::mouseDClick(form().windowHandle(), Qt::LeftButton, {}, InWindow(label));
}

void ClockWindowTest::pressSlot(PictureBox *slot, Qt::MouseButton button)
{
    QTest::mouseClick(form().windowHandle(), button, {}, InWindow(slot));
}

void ClockWindowTest::doubleClickSlot(PictureBox *slot, Qt::MouseButton button)
{
    QTest::mouseDClick(form().windowHandle(), button, {}, InWindow(slot));
}
