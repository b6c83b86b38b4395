// Digit slots drawn straight onto the window: one change of the face is one put of the area its
// changed slots cover, with the pixels a repaint would make (the AM or PM sign in the same put), and
// the toolkit's copy of the window is brought up to date before it repaints or is exposed.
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

QRect AreaOf(const fake::PutCall &put) { return QRect(put.place, put.pixels.size()); }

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
    // The part of the window as a repaint makes it.
    QImage repainted(ClockWindow &f, QRect area) { return Rgb32(f.grab(area).toImage()); }
    // The one put a change made, checked against the window repainted.
    void expectOnePut(ClockWindow &f, QRect area)
    {
        ASSERT_EQ(fakes.windowSystem.puts.size(), 1u);
        const fake::PutCall &put = fakes.windowSystem.puts[0];
        EXPECT_EQ(AreaOf(put), area);
        EXPECT_EQ(put.pixels, repainted(f, area));
        fakes.windowSystem.puts.clear();
    }
};

TEST_F(StraightDrawingTest, OneChangeIsOnePutOfTheAreaItsChangedSlotsCover)
{
    ClockWindow &f = ready();
    // firstPairOnes lies partly under firstPairTens: its part from x 44 shows; the colon and the
    // unchanged slots between come along unchanged.
    f.drawRunFace(5, 0, 34);
    expectOnePut(f, {44, 30, 156 - 44, 35});

    // The same values again send nothing; a pass that changes only the hundredths sends that slot.
    f.drawRunFace(5, 0, 34);
    EXPECT_TRUE(fakes.windowSystem.puts.empty());
    f.drawRunFace(5, 0, 35);
    expectOnePut(f, {138, 36, 18, 29});
    f.drawRunFace(5, 1, 0);  // .35 -> 01.00: the seconds ones, partly under the tens, and the hundredths
    expectOnePut(f, {92, 30, 156 - 92, 35});

    // A slot sent alone and whole, then lying inside a later change without changing itself,
    // shows its own last picture there, not an older one.
    f.drawRunFace(5, 1, 40);
    expectOnePut(f, {120, 36, 18, 29});
    f.drawRunFace(5, 2, 41);
    expectOnePut(f, {92, 30, 156 - 92, 35});
}

struct Flip {
    const char *name;
    fake::Time before, after;
    QRect area;  // what the flip's one put covers
};

class ClockFlipTest : public StraightDrawingTest, public ::testing::WithParamInterface<Flip> {};

// Every kind of flip of the clock face, AM to PM and back with it, is one put.
TEST_P(ClockFlipTest, IsOnePutWithTheSignOfTheHalfOfDay)
{
    const Flip &flip = GetParam();
    fakes.timeOfDay.time = flip.before;
    ClockWindow &f = ready();
    f.drawWholeTime();
    f.drawTimeChanges();
    QCoreApplication::processEvents();
    fakes.windowSystem.puts.clear();

    fakes.timeOfDay.time = flip.after;
    f.drawTimeChanges();
    expectOnePut(f, flip.area);
    const bool afternoon = flip.after.h > 11;
    EXPECT_EQ(f.pmIndicator->shown(), afternoon);
    EXPECT_EQ(f.amIndicator->shown(), !afternoon);
}

const QRect kSecondsArea{138, 36, 18, 29};
const QRect kHourArea{24, 30, 156 - 24, 35};
// From the AM sign's top (y 24) to the PM sign's bottom (34 x 17 each), and from the hours to the
// signs' right edge.
const QRect kHourAndSignsArea{24, 24, 162 + 34 - 24, 48 + 17 - 24};
const QRect kHourOnesAndSignsArea{44, 24, 162 + 34 - 44, 48 + 17 - 24};  // 11 -> 12: the tens stay

INSTANTIATE_TEST_SUITE_P(Flips, ClockFlipTest,
                         ::testing::Values(Flip{"Second", {10, 15, 36}, {10, 15, 37}, kSecondsArea},
                                           Flip{"Minute", {10, 14, 59}, {10, 15, 0}, {92, 30, 156 - 92, 35}},
                                           Flip{"Hour", {9, 59, 59}, {10, 0, 0}, kHourArea},
                                           Flip{"HourTens", {19, 59, 59}, {20, 0, 0}, kHourArea},
                                           Flip{"Noon", {11, 59, 59}, {12, 0, 0}, kHourOnesAndSignsArea},
                                           Flip{"Midnight", {23, 59, 59}, {0, 0, 0}, kHourAndSignsArea}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(StraightDrawingTest, SlotsDrawnStraightRepaintBeforeTheWindowDoes)
{
    ClockWindow &f = ready();
    PaintCounter image2(f.thirdPairOnes), picture5(f.secondPairOnes);
    for (int h = 1; h <= 20; ++h)
        f.drawRunFace(0, 0, int16_t(h));
    QCoreApplication::processEvents();
    EXPECT_EQ(image2.paints, 0) << "a frame went through a repaint";
    EXPECT_EQ(fakes.windowSystem.puts.size(), 20u);

    // Any repaint of the window, here the STOP label's caption, first repaints the slots drawn straight.
    f.stopClearButton->setVisible(true);
    f.stopClearButton->setCaption("CLEAR");
    QCoreApplication::processEvents();
    EXPECT_EQ(image2.paints, 1);
    EXPECT_EQ(picture5.paints, 0) << "a slot that was not drawn straight repainted";
    EXPECT_EQ(repainted(f, AreaOf(fakes.windowSystem.puts.back())), fakes.windowSystem.puts.back().pixels);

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

// The window's own copy follows what the toolkit draws: a put over a label that changed shows the
// label as it is now, not as it was when the copy was made.
TEST_F(StraightDrawingTest, APutOverALabelShowsTheLabelAsItIsNow)
{
    fakes.timeOfDay.time = {11, 59, 59};
    ClockWindow &f = ready();
    f.drawWholeTime();
    f.modeCaption->setCaption(QString::fromUtf8("計測機"));  // lies partly inside the sign's area
    QCoreApplication::processEvents();
    fakes.windowSystem.puts.clear();
    fakes.timeOfDay.time = {12, 0, 0};
    f.drawTimeChanges();
    expectOnePut(f, kHourOnesAndSignsArea);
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
