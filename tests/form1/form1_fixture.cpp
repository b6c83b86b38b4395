/*
 * Clicks go to the form's top-level window at a point mapped from the target control, so they pass
 * through Qt's own event delivery, and the face is read back from the pictures the slots hold.
 */
#include "form1_fixture.h"

#include "main_window/form2.h"

#include <QTest>
#include <QWindow>

namespace {

template <typename Slot> QChar Digit(const Slot *slot)
{
    // Compares the identity of the picture, not its pixels, so a slot must hold the shared glyph
    // itself to read as a digit.
    const qint64 key = slot->Picture().cacheKey();
    for (int n = 0; n < 10; ++n)
        if (Glyph(n).cacheKey() == key)
            return QChar('0' + n);
    return '?';
}

}  // namespace

QString Face(const Form1 &f)
{
    return QString("%1%2 %3%4 %5%6")
        .arg(Digit(f.Picture1), Digit(f.Picture2), Digit(f.Picture4), Digit(f.Picture5), Digit(f.Image1),
             Digit(f.Image2));
}

QString Length(const Form1 &f)
{
    return QString("%1%2:%3%4")
        .arg(f.PresetMin[0].Int())
        .arg(f.PresetMin[1].Int())
        .arg(f.PresetSec[0])
        .arg(f.PresetSec[1]);
}

Form1 &Form1Test::form()
{
    Form1 &f = Form1::Instance();
    if (!f.isVisible()) {
        // Clicks need a window handle and an exposed window; later calls find the form visible and
        // skip this.
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    return f;
}

namespace {
QPoint InWindow(QWidget *control)
{
    // Near the left edge at mid-height: a control 20 px high gives (3, 10).
    return control->mapTo(control->window(), QPoint(3, control->height() / 2));
}
}  // namespace

void Form1Test::clickLabel(Label *label)
{
    QTest::mouseClick(form().windowHandle(), Qt::LeftButton, {}, InWindow(label));
}

void Form1Test::doubleClickLabel(Label *label)
{
    QTest::mouseDClick(form().windowHandle(), Qt::LeftButton, {}, InWindow(label));
}

void Form1Test::pressSlot(PictureBox *slot, Qt::MouseButton button)
{
    QTest::mouseClick(form().windowHandle(), button, {}, InWindow(slot));
}

void Form1Test::doubleClickSlot(PictureBox *slot, Qt::MouseButton button)
{
    QTest::mouseDClick(form().windowHandle(), button, {}, InWindow(slot));
}
