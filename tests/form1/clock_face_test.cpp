// The digit-pair rules, the clock face on fake time, and on the real clock in other zones.
#include "display/digit_pairs.h"
#include "form1_fixture.h"
#include "main_window/vb_units.h"
#include "platform/real_platform.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>
#include <ctime>
#include <memory>

// One input and the glyphs it must give; an empty `expected` means that PairRule gives none.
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

// topDigit limits the tens, so 5 caps a pair at 59 and 9 caps it at 99: 75 stays 7 and 5 under 9
// but becomes 5 and 9 under 5. Negative values give no glyphs at all. -32768 and 32767 are the
// ends of the 16-bit range.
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
        // Test names may not contain a minus sign, so -20 with top 9 becomes "Minus20Top9". The
        // top digit keeps the two cases for 75 apart, as names must be unique.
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

// `am` says which indicator shows: Picture9 when true, Picture10 when false.
struct StartCase {
    fake::Time time;
    const char *face;
    bool am;
};

class ClockStartTest : public Form1Test, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ClockStartTest, ShowsTheTimeAndOneIndicator)
{
    const StartCase &c = GetParam();
    // Set before the form is first asked for, because loading it already draws the time.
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

// The cases sit on both sides of noon and at both ends of the day. 12:00:00 already counts as
// afternoon, and the hours stay in 24-hour form whichever indicator is lit.
INSTANTIATE_TEST_SUITE_P(
    Times, ClockStartTest,
    ::testing::Values(StartCase{{0, 0, 0}, "00 00 00", true}, StartCase{{11, 59, 59}, "11 59 59", true},
                      StartCase{{12, 0, 0}, "12 00 00", false}, StartCase{{23, 59, 59}, "23 59 59", false},
                      StartCase{{9, 5, 30}, "09 05 30", true}),
    [](const auto &row) { return "At" + QString(row.param.face).remove(' ').toStdString(); });

// The hour, minute and second are separate reads, so one tick can mix two moments. Here the first
// tick gets the old hour 10 with the new 00 and 00 and shows "10 00 00"; the second finds 11 where
// 10 was stored and corrects the hour.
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

// A tick compares the time with the values it stored, not with what the slots show, and does so
// for each pair separately. DrawTimer leaves those stored values alone, so when the second goes
// from 42 to 43 only the last pair is redrawn and the other two keep their 01.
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
    // At 14:30 this indicator would normally show. Hiding it and zeroing the digits makes visible
    // what DrawAllTime touches: the digits come back, the indicator does not.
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

// A negative value leaves its pair as it was: after 07 30 05, the call (5, -1, -20) changes only
// the first pair and gives 05 30 05. The last pair may go up to 99.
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

// The fake only counts requests to end, so the test goes on and can look at the label afterwards.
TEST_F(ClockFaceTest, ExitTurnsRedAndEndsTheProgram)
{
    Form1 &f = form();
    clickLabel(f.Label2);
    EXPECT_EQ(f.Label2->BackColor(), vbRed);
    EXPECT_EQ(fakes.end.ends, 1);
}

// Closing the window ends the program by a path that does not pass through the label's click, so
// the label stays black.
TEST_F(ClockFaceTest, CloseRequestEndsWithoutTheRedLabel)
{
    Form1 &f = form();
    f.close();
    EXPECT_EQ(fakes.end.ends, 1);
    EXPECT_EQ(f.Label2->BackColor(), vbBlack);
}

TEST_F(ClockFaceTest, WindowDestroyedByAnotherClientEndsWithoutTheRedLabel)
{
    Form1 &f = form();
    // Checked before the call, since calling an empty std::function would throw.
    ASSERT_TRUE(fakes.windowSystem.destroyFromOutside) << "nobody watches for the window's destruction";
    fakes.windowSystem.destroyFromOutside();
    EXPECT_EQ(fakes.end.ends, 1);
    EXPECT_EQ(f.Label2->BackColor(), vbBlack);
}

// The real time-of-day source in zones away from UTC, with and without summer time, against Qt's
// own reading of the zone database. At any date one of Berlin and Sydney keeps summer time.
struct ZoneCase {
    const char *name;
    const char *zone;
};

void PrintTo(const ZoneCase &c, std::ostream *os) { *os << c.zone; }

// Runs the form on the system clock in a given zone. TZ and the installed time source are shared
// by the whole process, so both are put back after each case, or later tests would run in the
// wrong zone or on the real clock.
class LocalTimeTest : public Form1Test, public ::testing::WithParamInterface<ZoneCase> {
protected:
    // The zone for the C library, and the fake clock back afterwards.
    void SetUp() override
    {
        previousTz = qgetenv("TZ");
        // qgetenv returns an empty value both for an unset TZ and for an empty one, which mean
        // different things to the C library. This flag lets TearDown restore the right one.
        hadTz = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", GetParam().zone);
        // Makes the C library take up the new TZ before the real time source is used.
        tzset();
        realTime.reset(platform::makeSystemTimeOfDay());
        platform::Services s;
        s.timeOfDay = realTime.get();
        platform::install(s);
    }
    void TearDown() override
    {
        // The fake goes back in while realTime still exists; the fixture destroys it after
        // TearDown, and the installed pointer would otherwise outlive its object.
        platform::Services s;
        s.timeOfDay = &fakes.time;
        platform::install(s);
        if (hadTz)
            qputenv("TZ", previousTz);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray previousTz;
    bool hadTz = false;
    std::unique_ptr<platform::TimeOfDay> realTime;
};

TEST_P(LocalTimeTest, FaceShowsTheZonesTimeOfDay)
{
    // The expected time is converted from UTC with the zone named outright, so it does not rest on
    // the TZ setting that the form's clock is being tested with.
    const QTimeZone zone(GetParam().zone);
    ASSERT_TRUE(zone.isValid()) << "no zone data for " << GetParam().zone << " (the tzdata package)";
    auto faceIn = [&](const QDateTime &utc) { return utc.toTimeZone(zone).time().toString("hh mm ss"); };
    QString wanted[2], shown;
    Form1 &f = Form1::Instance(); // loaded, and drawn, on the real clock
    // A change of the second between the reads and the drawing is mended by the next tick.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Read before and after the face, so a second that changes in between still matches one of
        // the two. The first attempt checks the drawing made at loading; later ones tick first to
        // bring the face up to date.
        wanted[0] = faceIn(QDateTime::currentDateTimeUtc());
        if (attempt > 0)
            f.Timer1_Timer();
        shown = Face(f);
        wanted[1] = faceIn(QDateTime::currentDateTimeUtc());
        if (shown == wanted[0] || shown == wanted[1])
            break;
    }
    EXPECT_TRUE(shown == wanted[0] || shown == wanted[1])
        << "face " << shown.toStdString() << ", local time " << wanted[1].toStdString() << " in "
        << GetParam().zone;
    // Taken from the hour on the face, not from another clock read, so the indicator is judged
    // against the digits drawn with it even if noon passes meanwhile.
    const bool afternoon = shown.left(2).toInt() >= 12;
    EXPECT_EQ(f.Picture10->Visible(), afternoon);
    EXPECT_EQ(f.Picture9->Visible(), !afternoon);
}

// Tokyo has the same offset all year, while St. John's adds an offset that is not a whole number
// of hours, so a minute error would show there too.
INSTANTIATE_TEST_SUITE_P(Zones, LocalTimeTest,
                         ::testing::Values(ZoneCase{"TokyoNoSummerTime", "Asia/Tokyo"},
                                           ZoneCase{"BerlinSummerTimeMarchToOctober", "Europe/Berlin"},
                                           ZoneCase{"SydneySummerTimeOctoberToApril", "Australia/Sydney"},
                                           ZoneCase{"StJohnsHalfHourAndSummerTime", "America/St_Johns"}),
                         [](const auto &row) { return std::string(row.param.name); });
