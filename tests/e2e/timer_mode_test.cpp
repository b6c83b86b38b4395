// Timer mode: its face, dialling the length on the four large digits, and the way back to the clock.
#include "e2e/e2e_checks.h"

#include <QThread>

using namespace e2e;
using TimerMode = E2ETest;

namespace {

// The four-character clock caption's box, 48 x 12 pixels from (21, 18). The test cuts this same
// box out of three pictures, so the cuts can be compared pixel for pixel.
const QRect kCaption(layout::Caption, QSize(48, layout::kCaptionHeight));

// One step of the dialling table. `expected` is the running total: what the digits show after this
// step and all the steps before it.
struct Press {
    const char *what;
    QPoint slot;
    // X button number: 1 left, 2 middle, 3 right.
    int button;
    int count;                    // 2 is one double click
    std::array<int, 4> expected;  // the four large digits afterwards
};

// Joins the digits in pairs: {0, 9, 5, 2} becomes FaceOf(9, 52, 0), "09 52 00". The small pair is
// fixed at 0, so a press that changed it would fail the match too.
Face LengthFace(const std::array<int, 4> &d) { return FaceOf(10 * d[0] + d[1], 10 * d[2] + d[3], 0); }

}  // namespace

TEST_F(TimerMode, DialsTheLengthOnTheDigitsAndReturnsToTheClock)
{
    const auto program = folder.launch();
    ASSERT_FALSE(program->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    std::string why;
    ASSERT_GE(WaitForCurrentTime(*program, 3000, &why), 0) << why;
    // Taken only once the face has shown the right time, so the caption cut from it can serve as
    // the reference for both later comparisons.
    const QImage clockFace = program->shot();
    const QImage clockCaption = clockFace.copy(kCaption);

    // In clock mode a press on a digit dials nothing.
    ASSERT_TRUE(program->click(DigitPoint(layout::firstPairTens), 3));
    // Gives a wrongly accepted press time to show; checked at once, the face from before the press
    // could pass.
    QThread::msleep(200);
    EXPECT_GE(WaitForCurrentTime(*program, 1500, &why), 0)
        << "after a press on a digit in clock mode: " << why;

    ASSERT_TRUE(program->click(LabelPoint(layout::LabelTM)));
    QImage shot;
    EXPECT_TRUE(WaitForShot(
        *program,
        [](const QImage &s) {
            // All of this must hold in one and the same picture. An indicator read as Unclear does
            // not count as off.
            return ReadFace(s) == FaceOf(0, 0, 0) && AmShown(s) == Shown::No && PmShown(s) == Shown::No &&
                   LookOfLabel(s, layout::LabelTM) == Look::Selected &&
                   LookOfLabel(s, layout::LabelCL) == Look::Plain &&
                   LookOfLabel(s, layout::LabelStart) == Look::Plain && RunningShown(s) == Shown::No;
        },
        2000, &shot))
        << Describe(shot);
    // 計測機 is a character shorter than 現在時刻: where the fourth stood, the background shows.
    EXPECT_NE(shot.copy(kCaption), clockCaption) << "the caption did not change";
    // The last 8 of the box's 48 columns, x 61 to 68. The comparison above would pass with any
    // other caption; this one needs the end of the box empty.
    EXPECT_TRUE(
        ShowsBackground(shot, QRect(layout::Caption + QPoint(40, 0), QSize(8, layout::kCaptionHeight))))
        << "the caption is not the shorter timer caption";

    // The order matters, as each row goes on from the digits the last one left. Tens run 0 to 5
    // and ones 0 to 9, and no digit carries into its neighbour: four right presses take 3 through
    // 2, 1 and 0 to 9, and the last row turns 09 into 00, not 10.
    const Press presses[] = {
        {"right on the minutes' tens wraps down from 0", layout::firstPairTens, 3, 1, {5, 0, 0, 0}},
        {"left on the minutes' tens wraps up from 5", layout::firstPairTens, 1, 1, {0, 0, 0, 0}},
        {"three left presses on the minutes' ones", layout::firstPairOnes, 1, 3, {0, 3, 0, 0}},
        {"four right presses on the minutes' ones wrap below 0", layout::firstPairOnes, 3, 4, {0, 9, 0, 0}},
        {"middle on the seconds' tens steps up", layout::secondPairTens, 2, 1, {0, 9, 1, 0}},
        {"two right presses on the seconds' tens wrap to 5", layout::secondPairTens, 3, 2, {0, 9, 5, 0}},
        {"a double click on the seconds' ones steps twice", layout::secondPairOnes, 1, 2, {0, 9, 5, 2}},
        {"three right presses on the seconds' ones wrap to 9", layout::secondPairOnes, 3, 3, {0, 9, 5, 9}},
        {"left on the minutes' ones wraps up from 9", layout::firstPairOnes, 1, 1, {0, 0, 5, 9}},
    };
    for (const Press &p : presses) {
        SCOPED_TRACE(p.what);
        ASSERT_TRUE(program->click(DigitPoint(p.slot), p.button, p.count));
        const Face want = LengthFace(p.expected);
        // Each step starts from the one before: the first wrong one ends the test.
        ASSERT_TRUE(WaitForShot(
            *program, [&](const QImage &s) { return ReadFace(s) == want; }, 2000, &shot))
            << "wanted " << want.text().toStdString() << ", " << Describe(shot);
    }
    EXPECT_EQ(AmShown(shot), Shown::No);
    EXPECT_EQ(PmShown(shot), Shown::No);

    ASSERT_TRUE(program->click(LabelPoint(layout::LabelCL)));
    const int hour = WaitForCurrentTime(*program, 2000, &why);
    ASSERT_GE(hour, 0) << "after CL: " << why;
    // The hour just read decides which half-day sign is expected, and the labels must be back to
    // their clock mode looks in that same picture.
    EXPECT_TRUE(WaitForShot(
        *program,
        [&](const QImage &s) {
            return ShowsHalfOfDay(s, hour) && LookOfLabel(s, layout::LabelCL) == Look::Selected &&
                   LookOfLabel(s, layout::LabelTM) == Look::Plain &&
                   LookOfLabel(s, layout::LabelStart) == Look::Hidden;
        },
        1000, &shot))
        << Describe(shot);
    EXPECT_EQ(shot.copy(kCaption), clockCaption) << "the clock caption did not come back";
}
