// Digit slots drawn straight onto the window: only the slots whose glyph changes are sent, with
// the pixels a repaint would make, and the toolkit's copy of the window is brought up to date
// before it repaints or is exposed.
#include "assets/pictures.h"
#include "clock_window_fixture.h"
#include "ui/digit_glyphs.h"

#include <QExposeEvent>
#include <QTest>
#include <QWindow>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *watched) { watched->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

QImage Rgb32(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

}  // namespace

class StraightDrawingTest : public ClockWindowTest {
protected:
    ClockWindow &ready()
    {
        ClockWindow &f = form();
        f.clockRefresh->setEnabled(false);
        f.drawRunFace(0, 0, 0);
        QCoreApplication::processEvents();  // the repaints the usual way are done
        fakes.windowSystem.acceptPuts = true;
        return f;
    }
    // The slot's part of the window as a repaint makes it.
    QImage repainted(ClockWindow &f, QRect area) { return Rgb32(f.grab(area).toImage()); }
};

TEST_F(StraightDrawingTest, OnlyChangedSlotsAreSentWithTheirRepaintedPixels)
{
    ClockWindow &f = ready();
    struct Put {
        const char *what;
        QRect area;  // what of the slot shows on the window: firstPairOnes lies partly under firstPairTens
    };
    f.drawRunFace(5, 0, 34);
    const Put expected[] = {{"firstPairOnes", {44, 30, 18, 35}},
                            {"thirdPairTens", {120, 36, 18, 29}},
                            {"thirdPairOnes", {138, 36, 18, 29}}};
    ASSERT_EQ(fakes.windowSystem.puts.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const fake::PutCall &put = fakes.windowSystem.puts[i];
        SCOPED_TRACE(expected[i].what);
        EXPECT_EQ(QRect(put.place, put.pixels.size()), expected[i].area);
        EXPECT_EQ(put.pixels, repainted(f, expected[i].area));
    }
    EXPECT_EQ(fakes.windowSystem.puts[2].pixels,
              Rgb32(assets::GlyphPicture(4).scaled(18, 29, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));

    // The same values again, and a run's pass that changes only the hundredths.
    fakes.windowSystem.puts.clear();
    f.drawRunFace(5, 0, 34);
    EXPECT_TRUE(fakes.windowSystem.puts.empty());
    f.drawRunFace(5, 0, 35);
    ASSERT_EQ(fakes.windowSystem.puts.size(), 1u);
    EXPECT_EQ(fakes.windowSystem.puts[0].place, QPoint(138, 36));
}

TEST_F(StraightDrawingTest, SlotsDrawnStraightRepaintBeforeTheWindowDoes)
{
    ClockWindow &f = ready();
    PaintCounter image2(f.thirdPairOnes), picture5(f.secondPairOnes);
    for (int h = 1; h <= 20; ++h)
        f.drawRunFace(0, 0, int16_t(h));
    QCoreApplication::processEvents();
    EXPECT_EQ(image2.paints, 0) << "a frame went through a repaint";
    EXPECT_EQ(fakes.windowSystem.puts.size(), 22u);  // and thirdPairTens at 10 and 20

    // Any repaint of the window, here the STOP label's caption, first repaints the slots drawn straight.
    f.stopClearButton->setVisible(true);
    f.stopClearButton->setCaption("CLEAR");
    QCoreApplication::processEvents();
    EXPECT_EQ(image2.paints, 1);
    EXPECT_EQ(picture5.paints, 0) << "a slot that was not drawn straight repainted";
    EXPECT_EQ(repainted(f, {138, 36, 18, 29}), fakes.windowSystem.puts.back().pixels);

    // An expose from the server likewise.
    f.drawRunFace(0, 0, 21);
    const int before = image2.paints;  // the grab above painted too
    QExposeEvent expose(QRegion(0, 0, 204, 104));
    QCoreApplication::sendEvent(f.windowHandle(), &expose);
    QCoreApplication::processEvents();
    EXPECT_EQ(image2.paints, before + 1);
    // Drawn straight and repainted since: nothing is left to repaint at the next expose.
    QCoreApplication::sendEvent(f.windowHandle(), &expose);
    QCoreApplication::processEvents();
    EXPECT_EQ(image2.paints, before + 1);
}

TEST_F(StraightDrawingTest, WithoutStraightDrawingSlotsRepaint)
{
    ClockWindow &f = ready();
    fakes.windowSystem.acceptPuts = false;
    PaintCounter image2(f.thirdPairOnes);
    f.drawRunFace(0, 0, 7);
    QCoreApplication::processEvents();
    EXPECT_EQ(image2.paints, 1);
    // A hidden window is repainted the usual way when it shows again, never drawn straight.
    fakes.windowSystem.acceptPuts = true;
    f.hide();
    f.drawRunFace(0, 0, 8);
    EXPECT_TRUE(fakes.windowSystem.puts.empty());
}
