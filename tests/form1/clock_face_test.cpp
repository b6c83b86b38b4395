// The digit-pair rules and the clock face on fake time.
#include "display/digit_pairs.h"
#include "form1_fixture.h"
#include "main_window/vb_units.h"

#include <QTest>

struct PairCase {
    int value;
    int topDigit;
    std::optional<PairGlyphs> expected;
};

class PairRuleTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairRuleTest, GivesTensAndOnes)
{
    const PairCase c = GetParam();
    EXPECT_EQ(PairRule(c.value, c.topDigit), c.expected) << c.value << " top " << c.topDigit;
}

INSTANTIATE_TEST_SUITE_P(
    Values, PairRuleTest,
    ::testing::Values(PairCase{-1, 5, std::nullopt}, PairCase{-20, 9, std::nullopt},
                      PairCase{-32768, 5, std::nullopt}, PairCase{0, 5, PairGlyphs{0, 0}},
                      PairCase{9, 5, PairGlyphs{0, 9}}, PairCase{10, 5, PairGlyphs{1, 0}},
                      PairCase{59, 5, PairGlyphs{5, 9}}, PairCase{75, 9, PairGlyphs{7, 5}},
                      PairCase{99, 9, PairGlyphs{9, 9}},
                      // above the top: the pair shows its top value
                      PairCase{60, 5, PairGlyphs{5, 9}}, PairCase{75, 5, PairGlyphs{5, 9}},
                      PairCase{100, 9, PairGlyphs{9, 9}}, PairCase{32767, 5, PairGlyphs{5, 9}}),
    [](const auto &row) {
        const int value = row.param.value;
        return (value < 0 ? "Minus" + std::to_string(-value) : std::to_string(value)) + "Top" +
               std::to_string(row.param.topDigit);
    });

class HourPairTest : public ::testing::TestWithParam<std::pair<int, PairGlyphs>> {};

TEST_P(HourPairTest, TwentyFourHourFormWithLeadingZero)
{
    const auto &[hour, glyphs] = GetParam();
    EXPECT_EQ(HourPair(hour), glyphs) << hour;
}

INSTANTIATE_TEST_SUITE_P(Hours, HourPairTest,
                         ::testing::Values(std::pair{0, PairGlyphs{0, 0}}, std::pair{9, PairGlyphs{0, 9}},
                                           std::pair{10, PairGlyphs{1, 0}}, std::pair{19, PairGlyphs{1, 9}},
                                           std::pair{20, PairGlyphs{2, 0}}, std::pair{23, PairGlyphs{2, 3}}),
                         [](const auto &row) { return "Hour" + std::to_string(row.param.first); });

using ClockFaceTest = Form1Test;

struct StartCase {
    fake::Time time;
    const char *face;
    bool am;
};

class ClockStartTest : public Form1Test, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ClockStartTest, ShowsTheTimeAndOneIndicator)
{
    const StartCase &c = GetParam();
    fakes.time.now = c.time;
    Form1 &f = Form1::Instance();
    EXPECT_EQ(Face(f), c.face);
    EXPECT_EQ(f.Picture9->Visible(), c.am) << c.face;
    EXPECT_EQ(f.Picture10->Visible(), !c.am) << c.face;
    EXPECT_EQ(f.Label4->BackColor(), vbRed);
    EXPECT_FALSE(f.TimerMode);
    EXPECT_FALSE(f.Running);
    EXPECT_FALSE(f.Label6->Visible());
    EXPECT_FALSE(f.Label7->Visible());
    EXPECT_FALSE(f.Picture6->Visible());
}

INSTANTIATE_TEST_SUITE_P(
    Times, ClockStartTest,
    ::testing::Values(StartCase{{0, 0, 0}, "00 00 00", true}, StartCase{{11, 59, 59}, "11 59 59", true},
                      StartCase{{12, 0, 0}, "12 00 00", false}, StartCase{{23, 59, 59}, "23 59 59", false},
                      StartCase{{9, 5, 30}, "09 05 30", true}),
    [](const auto &row) { return "At" + QString(row.param.face).remove(' ').toStdString(); });

TEST_F(ClockFaceTest, ReadsThatStraddleAChangeAreMendedByTheNextTick)
{
    fakes.time.now = {10, 59, 59};
    Form1 &f = form();
    ASSERT_EQ(Face(f), "10 59 59");
    fakes.time.now = {11, 0, 0};
    fakes.time.scriptedReads = {10}; // the hour was read just before the change
    f.Timer1_Timer();
    EXPECT_EQ(Face(f), "10 00 00");
    f.Timer1_Timer();
    EXPECT_EQ(Face(f), "11 00 00");
}

TEST_F(ClockFaceTest, UnchangedTimeAssignsNoPicture)
{
    fakes.time.now = {8, 15, 42};
    Form1 &f = form();
    // Put other glyphs into the slots: a tick that sees no change must not restore them.
    f.DrawTimer(1, 1, 1);
    f.Timer1_Timer();
    EXPECT_EQ(Face(f), "01 01 01");
    fakes.time.now = {8, 15, 43};
    f.Timer1_Timer();
    EXPECT_EQ(Face(f), "01 01 43");
}

TEST_F(ClockFaceTest, DrawAllTimeInTimerModeLeavesTheIndicatorAlone)
{
    fakes.time.now = {14, 30, 0};
    Form1 &f = form();
    f.TimerMode = true;
    f.Picture10->setVisible(false);
    f.DrawTimer(0, 0, 0);
    f.DrawAllTime();
    EXPECT_EQ(Face(f), "14 30 00");
    EXPECT_FALSE(f.Picture9->Visible());
    EXPECT_FALSE(f.Picture10->Visible());
    // The next clock tick redraws what differs from the stored values: the same digits.
    f.TimerMode = false;
    f.Timer1_Timer();
    EXPECT_EQ(Face(f), "14 30 00");
    EXPECT_TRUE(f.Picture10->Visible());
}

TEST_F(ClockFaceTest, DrawTimerSkipsNegativePairs)
{
    Form1 &f = form();
    f.DrawTimer(7, 30, 5);
    EXPECT_EQ(Face(f), "07 30 05");
    f.DrawTimer(5, -1, -20);
    EXPECT_EQ(Face(f), "05 30 05");
    f.DrawTimer(-1, -1, -1);
    EXPECT_EQ(Face(f), "05 30 05");
    f.DrawTimer(59, 59, 99);
    EXPECT_EQ(Face(f), "59 59 99");
    f.DrawTimer(0, 0, 0);
    EXPECT_EQ(Face(f), "00 00 00");
}

TEST_F(ClockFaceTest, ExitTurnsRedAndEndsTheProgram)
{
    Form1 &f = form();
    clickLabel(f.Label2);
    EXPECT_EQ(f.Label2->BackColor(), vbRed);
    EXPECT_EQ(fakes.end.ends, 1);
}

TEST_F(ClockFaceTest, CloseRequestEndsWithoutTheRedLabel)
{
    Form1 &f = form();
    f.close();
    EXPECT_EQ(fakes.end.ends, 1);
    EXPECT_EQ(f.Label2->BackColor(), vbBlack);
}
