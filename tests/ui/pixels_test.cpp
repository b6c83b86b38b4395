// The rendered window against the layout: margin, bands, glyph segments, labels, colons, stacking.
#include "assets/pictures.h"
#include "clock_window_fixture.h"
#include "support/pixels.h"
#include "ui/digit_glyphs.h"

#include <cstring>
#include <vector>

#include <QImage>
#include <QTemporaryDir>

using namespace pixels;

namespace {

// Grabs the loaded window as an image and checks single pixels or whole rectangles against the
// layout. Where a picture is expected, it is scaled and converted as the window shows it and
// compared pixel for pixel. Tests that choose the digits stop clockRefresh first, so the face they
// set is still there when shot() grabs it. A grab is a snapshot, so a change made afterwards needs
// a new one. Coordinates are pixels from the window's top left corner.
bool Lit(Rgb p) { return p.r > 200 && p.g > 90 && p.b < 60; }
// Not the opposite of Lit: a half-blended edge such as {120, 60, 0} is neither, so an unlit
// segment has to pass this test as well as fail Lit.
bool Dark(Rgb p) { return p.r < 60 && p.g < 40; }

}  // namespace

class PixelsTest : public ClockWindowTest {
protected:
    QImage shot() { return rgb32(window().grab().toImage()); }
};

TEST_F(PixelsTest, MarginAndBands)
{
    const QImage img = shot();
    ASSERT_EQ(img.size(), QSize(204, 104));
    // Steps of 7 end exactly on column 203, so the right corners are sampled too.
    for (int i = 0; i < 204; i += 7)
        for (const int y : {0, 1, 102, 103})
            EXPECT_TRUE(near(at(img, i, y), {0, 0, 0}, 8)) << i << "," << y;
    for (int y = 0; y < 104; y += 5)
        for (const int x : {0, 1, 202, 203})
            EXPECT_TRUE(near(at(img, x, y), {0, 0, 0}, 8)) << x << "," << y;
    // Four samples along row 8 follow the bar from orange through yellow to green: red falls 253,
    // 246, 123, 8.
    EXPECT_TRUE(near(at(img, 2, 8), {253, 168, 0}, 10));
    EXPECT_TRUE(near(at(img, 80, 8), {246, 221, 0}, 10));
    EXPECT_TRUE(near(at(img, 140, 8), {123, 214, 0}, 10));
    EXPECT_TRUE(near(at(img, 200, 8), {8, 206, 0}, 10));
    EXPECT_TRUE(near(at(img, 200, 60), at(img, 201, 60), 4));  // right strip
    EXPECT_GT(at(img, 200, 60).g, 190);
    EXPECT_TRUE(near(at(img, 100, 20), {0, 0, 0}, 8));       // black panel
    EXPECT_TRUE(near(at(img, 105, 78), {253, 221, 0}, 14));  // lower bar between labels
    EXPECT_TRUE(near(at(img, 100, 95), {0, 0, 0}, 8));       // bottom strip, left of "Always Top"
}

class GlyphSegmentsTest : public PixelsTest, public ::testing::WithParamInterface<int> {};

TEST_P(GlyphSegmentsTest, LightInTheLargeSlot)
{
    // Middle of each segment inside a 20 x 35 glyph: a b c d e f g.
    const QPoint middles[7] = {{9, 3}, {17, 10}, {17, 25}, {9, 31}, {2, 25}, {2, 10}, {9, 17}};
    const char *lit[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                           "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    const int n = GetParam();
    dial(n, 0);  // glyph n in firstPairOnes, the ones of the first pair
    ASSERT_EQ(FaceOf(window()), QString("0%1 00 00").arg(n));
    const QImage img = shot();
    for (int s = 0; s < 7; ++s) {
        const Rgb p = at(img, 42 + middles[s].x(), 30 + middles[s].y());
        const bool shouldLight = std::strchr(lit[n], 'a' + s) != nullptr;
        if (42 + middles[s].x() <= 43)
            continue;  // under firstPairTens
        EXPECT_EQ(Lit(p), shouldLight) << "glyph " << n << " segment " << char('a' + s);
        if (!shouldLight) {
            EXPECT_TRUE(Dark(p)) << "glyph " << n << " segment " << char('a' + s);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Digits, GlyphSegmentsTest, ::testing::Range(0, 10),
                         [](const auto &row) { return "Glyph" + std::to_string(row.param); });

TEST_F(PixelsTest, SmallSlotsShowTheGlyphStretched)
{
    showStoppedCountUp(880);
    ASSERT_EQ(FaceOf(window()), "00 00 88");
    const QImage img = shot();
    const QImage expected =
        assets::GlyphPicture(8).scaled(18, 29, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_EQ(img.copy(120, 36, 18, 29), expected.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(img.copy(138, 36, 18, 29), expected.convertToFormat(QImage::Format_RGB32));
    const QImage colon =
        assets::ColonPicture().scaled(12, 29, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // secondPairOnes covers the two leftmost columns of the small colon.
    EXPECT_EQ(img.copy(110, 36, 10, 29), colon.convertToFormat(QImage::Format_RGB32).copy(2, 0, 10, 29));
}

TEST_F(PixelsTest, ColonDots)
{
    // Two lit rows with a dark one between and another above: a solid bar or a blank picture would
    // fail. Columns 65 and 66 lie past firstPairOnes, which ends at 61.
    const QImage img = shot();
    EXPECT_TRUE(Lit(at(img, 60 + 5, 30 + 11)));
    EXPECT_TRUE(Lit(at(img, 60 + 6, 30 + 25)));
    EXPECT_TRUE(Dark(at(img, 60 + 6, 30 + 18)));
    EXPECT_TRUE(Dark(at(img, 60 + 6, 30 + 3)));
}

TEST_F(PixelsTest, FrontControlsCoverTheirNeighbours)
{
    // A count-up in clock mode at 18:00.00: a 1 in firstPairTens, lit only on the right (columns
    // 16..19), over an 8 in firstPairOnes, lit on its left (columns 1..3), and the running sign
    // in front of the AM sign of the time of day.
    ClockWindow &f = window();
    pressKey();  // in clock mode a key shows START
    clickLabel("startButton");
    wakeRunAfter(18 * 60000);
    ASSERT_EQ(FaceOf(f), "18 00 00");
    ASSERT_TRUE(Shown(f, "amIndicator"));
    ASSERT_TRUE(Shown(f, "runningIndicator"));
    const QImage img = shot();
    const QImage one = Glyph(1).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 35; ++y)
        for (const int x : {18, 19})
            EXPECT_EQ(img.pixel(24 + x, 30 + y), one.pixel(x, y)) << x << "," << y;

    const QImage running = assets::RunningPicture().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(img.copy(162, 36, 33, 17), running);
    const QImage am = assets::AmPicture().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(img.copy(162, 24, 34, 12), am.copy(0, 0, 34, 12));
}

TEST_F(PixelsTest, LabelsFillTheirBoxes)
{
    ClockWindow &f = window();
    const QImage img = shot();
    const QRect cl = LabelOf(f, "clockModeButton")->geometry();
    EXPECT_EQ(cl.topLeft(), QPoint(27, 72));
    EXPECT_EQ(cl.height(), 11);
    EXPECT_TRUE(near(at(img, cl.left(), cl.top()), {255, 0, 0}, 0));
    EXPECT_TRUE(near(at(img, cl.right(), cl.bottom()), {255, 0, 0}, 0));
    EXPECT_FALSE(near(at(img, cl.left() - 1, cl.top()), {255, 0, 0}, 40));
    EXPECT_TRUE(near(at(img, 45, 72), {0, 0, 0}, 0));  // "TM": black box
    EXPECT_EQ(LabelOf(f, "modeCaption")->geometry().topLeft(), QPoint(21, 18));
    EXPECT_EQ(LabelOf(f, "modeCaption")->height(), 12);

    // A shorter caption narrows the box from the right and keeps its left edge: STOP during a
    // count-up, CLEAR once it stops.
    dial(0, 0);
    clickLabel("startButton");
    const Label *stopClear = LabelOf(f, "stopClearButton");
    ASSERT_EQ(stopClear->caption(), "STOP");
    const QRect stop = stopClear->geometry();
    clickLabel("stopClearButton");
    ASSERT_EQ(stopClear->caption(), "CLEAR");
    EXPECT_GT(stopClear->width(), stop.width());
    EXPECT_EQ(stopClear->x(), 111);
}

// One caption of a label, and the user's way to it from the step before.
struct CaptionStep {
    void (*reach)(ClockWindowTest &);  // null: as the window starts
    const char *caption;
};

struct LabelCaptions {
    const char *role;
    std::vector<CaptionStep> steps;
};

class LabelCaptionsTest : public PixelsTest, public ::testing::WithParamInterface<LabelCaptions> {
protected:
    // The topmost switch saves its choice: into a folder of the test's own.
    QTemporaryDir config;
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    void TearDown() override
    {
        closeWindow();
        qunsetenv("XDG_CONFIG_HOME");
    }
};

// Every caption the label can show, against every other control's box.
TEST_P(LabelCaptionsTest, StayInsideTheWindowAndOverlapNoControl)
{
    ClockWindow &f = window();
    const Label *label = LabelOf(f, GetParam().role);
    ASSERT_TRUE(label);
    const QList<const QWidget *> controls =
        f.findChildren<const QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (const CaptionStep &step : GetParam().steps) {
        if (step.reach)
            step.reach(*this);
        const QString caption = QString::fromUtf8(step.caption);
        ASSERT_EQ(label->caption(), caption);
        EXPECT_TRUE(QRect(0, 0, 204, 104).contains(label->geometry())) << caption.toStdString();
        for (const QWidget *other : controls) {
            if (other != label) {
                EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                    << caption.toStdString() << " overlaps " << other->objectName().toStdString() << " at "
                    << other->x() << "," << other->y();
            }
        }
    }
}

namespace {

void ToTimerMode(ClockWindowTest &test) { test.clickLabel("timerModeButton"); }
void SwitchTopmost(ClockWindowTest &test) { test.clickLabel("topmostSwitch"); }
void StartCountUp(ClockWindowTest &test)
{
    test.dial(0, 0);
    test.clickLabel("startButton");
}
void StopRun(ClockWindowTest &test) { test.clickLabel("stopClearButton"); }

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelCaptionsTest,
    ::testing::Values(LabelCaptions{"modeCaption", {{nullptr, "現在時刻"}, {ToTimerMode, "計測機"}}},
                      LabelCaptions{"topmostSwitch", {{nullptr, "Default"}, {SwitchTopmost, "Always Top"}}},
                      LabelCaptions{"stopClearButton", {{StartCountUp, "STOP"}, {StopRun, "CLEAR"}}},
                      LabelCaptions{"startButton", {{ToTimerMode, "START"}}},
                      LabelCaptions{"exitButton", {{nullptr, "EXIT"}}},
                      LabelCaptions{"clockModeButton", {{nullptr, "CL"}}},
                      LabelCaptions{"timerModeButton", {{nullptr, "TM"}}}),
    [](const auto &row) { return std::string(row.param.role); });
