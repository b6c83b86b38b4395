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

// Counts the paint events a widget receives; it watches from the application, so that the widget
// itself stays untouched.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(const QWidget *watchedWidget) : watched(watchedWidget)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *target, QEvent *e) override
    {
        paints += target == watched && e->type() == QEvent::Paint;
        return false;
    }

private:
    const QWidget *watched;
};

QImage Rgb32(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

QRect AreaOf(const fake::PutCall &put) { return QRect(put.place, put.pixels.size()); }

}  // namespace

class StraightDrawingTest : public ClockWindowTest {
protected:
    // The clock face as it starts, drawn the usual way.
    ClockWindow &ready()
    {
        ClockWindow &f = window();
        QCoreApplication::processEvents();  // the repaints the usual way are done
        fakes.windowSystem.acceptPuts = true;
        return f;
    }
    // A count-up just started: 00 00 00, drawn the usual way.
    ClockWindow &readyRun()
    {
        dial(0, 0);
        clickLabel("startButton");
        shownMs = 0;
        return ready();
    }
    // The run's wake when it has counted `elapsedMs`: one change of the face.
    void wakeAt(int64_t elapsedMs)
    {
        wakeRunAfter(elapsedMs - shownMs);
        shownMs = elapsedMs;
    }
    int64_t shownMs = 0;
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
    ClockWindow &f = readyRun();
    // 05:00.34: firstPairOnes lies partly under firstPairTens: its part from x 44 shows; the colon
    // and the unchanged slots between come along unchanged.
    wakeAt(300340);
    ASSERT_EQ(FaceOf(f), "05 00 34");
    expectOnePut(f, {44, 30, 156 - 44, 35});

    // A wake before the face changes sends nothing; one that changes only the hundredths sends that slot.
    wakeAt(300343);
    ASSERT_EQ(FaceOf(f), "05 00 34");
    EXPECT_TRUE(fakes.windowSystem.puts.empty());
    wakeAt(300350);
    expectOnePut(f, {138, 36, 18, 29});
    wakeAt(301000);  // .35 -> 01.00: the seconds ones, partly under the tens, and the hundredths
    ASSERT_EQ(FaceOf(f), "05 01 00");
    expectOnePut(f, {92, 30, 156 - 92, 35});

    // A slot sent alone and whole, then lying inside a later change without changing itself,
    // shows its own last picture there, not an older one.
    wakeAt(301400);
    expectOnePut(f, {120, 36, 18, 29});
    wakeAt(302410);
    ASSERT_EQ(FaceOf(f), "05 02 41");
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
    // Back from timer mode: the whole time, then the sign with the refresh's first tick.
    clickLabel("timerModeButton");
    clickLabel("clockModeButton");
    QCoreApplication::processEvents();
    tickClockRefresh();
    QCoreApplication::processEvents();
    fakes.windowSystem.puts.clear();

    fakes.timeOfDay.time = flip.after;
    tickClockRefresh();
    expectOnePut(f, flip.area);
    const bool afternoon = flip.after.h > 11;
    EXPECT_EQ(Shown(f, "pmIndicator"), afternoon);
    EXPECT_EQ(Shown(f, "amIndicator"), !afternoon);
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
    ClockWindow &f = readyRun();
    PaintCounter image2(PartOf(f, "thirdPairOnes")), picture5(PartOf(f, "secondPairOnes"));
    for (int h = 1; h <= 20; ++h)
        wakeAt(10 * h);
    ASSERT_EQ(FaceOf(f), "00 00 20");
    QCoreApplication::processEvents();
    EXPECT_EQ(image2.paints, 0) << "a frame went through a repaint";
    EXPECT_EQ(fakes.windowSystem.puts.size(), 20u);

    // Any repaint of the window, here the STOP label's caption, first repaints the slots drawn straight.
    clickLabel("stopClearButton");
    ASSERT_EQ(LabelOf(f, "stopClearButton")->caption(), "CLEAR");
    QCoreApplication::processEvents();
    EXPECT_EQ(image2.paints, 1);
    EXPECT_EQ(picture5.paints, 0) << "a slot that was not drawn straight repainted";
    EXPECT_EQ(repainted(f, AreaOf(fakes.windowSystem.puts.back())), fakes.windowSystem.puts.back().pixels);

    // An expose from the server likewise, after a new count-up has drawn 00.01 straight.
    clickLabel("stopClearButton");  // CLEAR
    clickLabel("startButton");
    QCoreApplication::processEvents();
    shownMs = 0;
    wakeAt(10);
    ASSERT_EQ(FaceOf(f), "00 00 01");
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
    fakes.timeOfDay.time = {10, 59, 59};
    ClockWindow &f = ready();
    clickLabel("timerModeButton");
    QCoreApplication::processEvents();
    // The whole time goes straight onto the window; then the caption, which lies partly inside the
    // sign's area, changes back.
    clickLabel("clockModeButton");
    ASSERT_EQ(LabelOf(f, "modeCaption")->caption(), QString::fromUtf8("現在時刻"));
    QCoreApplication::processEvents();
    fakes.windowSystem.puts.clear();
    // The refresh's first tick after CL, at the next hour: the AM sign with it. 10 -> 11: the tens stay.
    fakes.timeOfDay.time = {11, 0, 0};
    tickClockRefresh();
    expectOnePut(f, kHourOnesAndSignsArea);
    EXPECT_TRUE(Shown(f, "amIndicator"));
}

TEST_F(StraightDrawingTest, WithoutStraightDrawingSlotsRepaint)
{
    ClockWindow &f = readyRun();
    fakes.windowSystem.acceptPuts = false;
    PaintCounter image2(PartOf(f, "thirdPairOnes"));
    wakeAt(70);
    ASSERT_EQ(FaceOf(f), "00 00 07");
    QCoreApplication::processEvents();
    EXPECT_EQ(image2.paints, 1);
    // A hidden window is repainted the usual way when it shows again, never drawn straight.
    fakes.windowSystem.acceptPuts = true;
    f.hide();
    wakeAt(80);
    ASSERT_EQ(FaceOf(f), "00 00 08");
    EXPECT_TRUE(fakes.windowSystem.puts.empty());
}

// While the window is hidden the face repaints the usual way, behind the window's own copy: once it
// shows again, a change of several slots puts what the slots between show now.
TEST_F(StraightDrawingTest, AfterTheWindowShowsAgainAChangeOfSeveralSlotsPutsNoStaleDigit)
{
    ClockWindow &f = readyRun();
    wakeAt(300340);  // 05 00 34: a change of several slots, put from the window's copy
    expectOnePut(f, {44, 30, 156 - 44, 35});

    f.hide();
    QCoreApplication::processEvents();
    wakeAt(303000);  // the seconds' ones change while nothing can be put
    ASSERT_EQ(FaceOf(f), "05 03 00");
    EXPECT_TRUE(fakes.windowSystem.puts.empty()) << "put onto a hidden window";
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QCoreApplication::processEvents();

    // A late wake: the minutes' ones and the hundredths change, the seconds between them stay.
    wakeAt(363010);
    ASSERT_EQ(FaceOf(f), "06 03 01");
    expectOnePut(f, {44, 30, 156 - 44, 35});
}
