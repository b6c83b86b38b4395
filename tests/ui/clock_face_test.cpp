// The digit-pair rules, the clock face on fake time, and on the real clock in other zones.
#include "clock_window_fixture.h"
#include "core/digit_pairs.h"
#include "platform/platform.h"
#include "ui/face_colours.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>
#include <cerrno>
#include <ctime>
#include <memory>
#include <sys/eventfd.h>
#include <unistd.h>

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

using ClockFaceTest = ClockWindowTest;

struct StartCase {
    fake::Time time;
    const char *face;
    bool am;
};

class ClockStartTest : public ClockWindowTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ClockStartTest, ShowsTheTimeAndOneIndicator)
{
    const StartCase &c = GetParam();
    fakes.timeOfDay.time = c.time;
    ClockWindow &f = ClockWindow::instance();
    EXPECT_EQ(Face(f), c.face);
    EXPECT_EQ(f.amIndicator->shown(), c.am) << c.face;
    EXPECT_EQ(f.pmIndicator->shown(), !c.am) << c.face;
    EXPECT_EQ(f.clockModeButton->backColour(), kRed);
    EXPECT_FALSE((f.state().mode() == ClockModel::Mode::Timer));
    EXPECT_FALSE(f.state().isCounting());
    EXPECT_FALSE(f.startButton->shown());
    EXPECT_FALSE(f.stopClearButton->shown());
    EXPECT_FALSE(f.runningIndicator->shown());
}

INSTANTIATE_TEST_SUITE_P(
    Times, ClockStartTest,
    ::testing::Values(StartCase{{0, 0, 0}, "00 00 00", true}, StartCase{{11, 59, 59}, "11 59 59", true},
                      StartCase{{12, 0, 0}, "12 00 00", false}, StartCase{{23, 59, 59}, "23 59 59", false},
                      StartCase{{9, 5, 30}, "09 05 30", true}),
    [](const auto &row) { return "At" + QString(row.param.face).remove(' ').toStdString(); });

// The clock turns over right after the face has read it: a face from one reading shows the time
// before the turn whole, never half of each (10 00 00 for 11:00:00), and the next tick the new one.
struct TurnCase {
    const char *name;
    fake::Time before, after;
    const char *faceBefore, *faceAfter;
    bool drawAll;  // drawWholeTime, on the way back from timer mode; else a tick of the clock
};

class OneReadingTest : public ClockWindowTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(OneReadingTest, AFaceShowsOneInstant)
{
    const TurnCase c = GetParam();
    fakes.timeOfDay.time = {8, 8, 8};
    ClockWindow &f = form();
    if (c.drawAll)
        f.onTimerModeClicked();
    fakes.timeOfDay.time = c.before;
    fakes.timeOfDay.turnsTo = c.after;
    const int readingsBefore = fakes.timeOfDay.readings;
    if (c.drawAll)
        f.onClockModeClicked();
    else
        f.onClockRefresh();
    EXPECT_EQ(Face(f), c.faceBefore);
    EXPECT_EQ(fakes.timeOfDay.readings - readingsBefore, 1);
    if (!c.drawAll) {
        EXPECT_EQ(f.pmIndicator->shown(), c.before.h > 11) << "the indicator is of the same reading";
        EXPECT_EQ(f.amIndicator->shown(), c.before.h <= 11);
    }
    f.onClockRefresh();
    EXPECT_EQ(Face(f), c.faceAfter);
    EXPECT_EQ(f.pmIndicator->shown(), c.after.h > 11);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, OneReadingTest,
    ::testing::Values(TurnCase{"HourTick", {10, 59, 59}, {11, 0, 0}, "10 59 59", "11 00 00", false},
                      TurnCase{"NoonTick", {11, 59, 59}, {12, 0, 0}, "11 59 59", "12 00 00", false},
                      TurnCase{"MidnightTick", {23, 59, 59}, {0, 0, 0}, "23 59 59", "00 00 00", false},
                      TurnCase{"MinuteTick", {10, 30, 59}, {10, 31, 0}, "10 30 59", "10 31 00", false},
                      TurnCase{"HourDrawAll", {10, 59, 59}, {11, 0, 0}, "10 59 59", "11 00 00", true}),
    [](const ::testing::TestParamInfo<TurnCase> &row) { return std::string(row.param.name); });

TEST_F(ClockFaceTest, UnchangedTimeAssignsNoPicture)
{
    fakes.timeOfDay.time = {8, 15, 42};
    ClockWindow &f = form();
    // Put other glyphs into the slots: a tick that sees no change must not restore them.
    f.drawRunFace(1, 1, 1);
    f.onClockRefresh();
    EXPECT_EQ(Face(f), "01 01 01");
    fakes.timeOfDay.time = {8, 15, 43};
    f.onClockRefresh();
    EXPECT_EQ(Face(f), "01 01 43");
}

TEST_F(ClockFaceTest, DrawAllTimeInTimerModeLeavesTheIndicatorAlone)
{
    fakes.timeOfDay.time = {14, 30, 0};
    ClockWindow &f = form();
    f.onTimerModeClicked();
    f.drawWholeTime();
    EXPECT_EQ(Face(f), "14 30 00");
    EXPECT_FALSE(f.amIndicator->shown());
    EXPECT_FALSE(f.pmIndicator->shown());
    // Back in clock mode, the refresh redraws what differs from the stored values: the same digits.
    f.onClockModeClicked();
    f.onClockRefresh();
    EXPECT_EQ(Face(f), "14 30 00");
    EXPECT_TRUE(f.pmIndicator->shown());
}

TEST_F(ClockFaceTest, DrawTimerSkipsNegativePairs)
{
    ClockWindow &f = form();
    f.drawRunFace(7, 30, 5);
    EXPECT_EQ(Face(f), "07 30 05");
    f.drawRunFace(5, -1, -20);
    EXPECT_EQ(Face(f), "05 30 05");
    f.drawRunFace(-1, -1, -1);
    EXPECT_EQ(Face(f), "05 30 05");
    f.drawRunFace(59, 59, 99);
    EXPECT_EQ(Face(f), "59 59 99");
    f.drawRunFace(0, 0, 0);
    EXPECT_EQ(Face(f), "00 00 00");
}

TEST_F(ClockFaceTest, ExitTurnsRedAndEndsTheProgram)
{
    ClockWindow &f = form();
    clickLabel(f.exitButton);
    EXPECT_EQ(f.exitButton->backColour(), kRed);
    EXPECT_EQ(fakes.programEnd.ends, 1);
}

TEST_F(ClockFaceTest, CloseRequestEndsWithoutTheRedLabel)
{
    ClockWindow &f = form();
    f.close();
    EXPECT_EQ(fakes.programEnd.ends, 1);
    EXPECT_EQ(f.exitButton->backColour(), kBlack);
}

TEST_F(ClockFaceTest, WindowDestroyedByAnotherClientEndsWithoutTheRedLabel)
{
    ClockWindow &f = form();
    ASSERT_TRUE(fakes.windowSystem.destroyFromOutside) << "nobody watches for the window's destruction";
    fakes.windowSystem.destroyFromOutside();
    EXPECT_EQ(fakes.programEnd.ends, 1);
    EXPECT_EQ(f.exitButton->backColour(), kBlack);
}

// The real time-of-day source in zones away from UTC, with and without summer time, against Qt's
// own reading of the zone database. At any date one of Berlin and Sydney keeps summer time.
struct ZoneCase {
    const char *name;
    const char *zone;
};

void PrintTo(const ZoneCase &c, std::ostream *os) { *os << c.zone; }

class LocalTimeTest : public ClockWindowTest, public ::testing::WithParamInterface<ZoneCase> {
protected:
    // The zone for the C library, and the fake clock back afterwards.
    void SetUp() override
    {
        previousTz = qgetenv("TZ");
        hadTz = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", GetParam().zone);
        tzset();
        realTime.reset(platform::makeReal<platform::TimeOfDay>());
        platform::Services s;
        s.timeOfDay = realTime.get();
        platform::install(s);
    }
    void TearDown() override
    {
        platform::Services s;
        s.timeOfDay = &fakes.timeOfDay;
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
    const QTimeZone zone(GetParam().zone);
    ASSERT_TRUE(zone.isValid()) << "no zone data for " << GetParam().zone << " (the tzdata package)";
    auto faceIn = [&](const QDateTime &utc) { return utc.toTimeZone(zone).time().toString("hh mm ss"); };
    QString wanted[2], shown;
    ClockWindow &f = ClockWindow::instance();  // loaded, and drawn, on the real clock
    // A change of the second between the reads and the drawing is mended by the next tick.
    for (int attempt = 0; attempt < 3; ++attempt) {
        wanted[0] = faceIn(QDateTime::currentDateTimeUtc());
        if (attempt > 0)
            f.onClockRefresh();
        shown = Face(f);
        wanted[1] = faceIn(QDateTime::currentDateTimeUtc());
        if (shown == wanted[0] || shown == wanted[1])
            break;
    }
    EXPECT_TRUE(shown == wanted[0] || shown == wanted[1])
        << "face " << shown.toStdString() << ", local time " << wanted[1].toStdString() << " in "
        << GetParam().zone;
    const bool afternoon = shown.left(2).toInt() >= 12;
    EXPECT_EQ(f.pmIndicator->shown(), afternoon);
    EXPECT_EQ(f.amIndicator->shown(), !afternoon);
}

INSTANTIATE_TEST_SUITE_P(Zones, LocalTimeTest,
                         ::testing::Values(ZoneCase{"TokyoNoSummerTime", "Asia/Tokyo"},
                                           ZoneCase{"BerlinSummerTimeMarchToOctober", "Europe/Berlin"},
                                           ZoneCase{"SydneySummerTimeOctoberToApril", "Australia/Sydney"},
                                           ZoneCase{"StJohnsHalfHourAndSummerTime", "America/St_Johns"}),
                         [](const auto &row) { return std::string(row.param.name); });

// The clock's timer on the fake wall clock: 2026-03-01 10:00:00 UTC, plus what each test adds.
constexpr int64_t kSecond = 1000000;
constexpr int64_t kTenOClock = int64_t(1772359200) * kSecond;

class ClockTickTest : public ClockWindowTest {
protected:
    ClockWindow &startAt(int64_t wall)
    {
        fakes.timeOfDay.setWall(wall);
        ClockWindow &f = form();
        QObject::connect(f.clockRefresh, &SecondTimer::tick, [this, &f] { tickFaces.push_back(Face(f)); });
        return f;
    }
    std::vector<QString> tickFaces;  // the face after each tick
};

TEST_F(ClockTickTest, TicksOnceJustAfterEachChangeOfTheSecond)
{
    const int64_t start = kTenOClock + 400000;
    startAt(start);
    ASSERT_TRUE(fakes.wallClockTimers.runUntil(kTenOClock + 5 * kSecond + 500000));
    // The first tick at once, then one a second, each within a millisecond of the change.
    ASSERT_EQ(fakes.wallClockTimers.fired.size(), 6u);
    EXPECT_LE(fakes.wallClockTimers.fired[0] - start, 10000);
    for (int s = 1; s <= 5; ++s) {
        const int64_t late = fakes.wallClockTimers.fired[size_t(s)] - (kTenOClock + s * kSecond);
        EXPECT_GE(late, 0) << "second " << s;
        EXPECT_LE(late, 1000) << "second " << s;
    }
    EXPECT_EQ(tickFaces,
              (std::vector<QString>{"10 00 00", "10 00 01", "10 00 02", "10 00 03", "10 00 04", "10 00 05"}));
}

TEST_F(ClockTickTest, TimerModeStopsTheTicksAndClockModeTicksWithinTenMilliseconds)
{
    ClockWindow &f = startAt(kTenOClock + 14 * 3600 * kSecond + 250000);  // 00:00:00.25 the next day
    ASSERT_TRUE(fakes.wallClockTimers.runUntil(fakes.timeOfDay.wallMicroseconds + 100000));
    f.onTimerModeClicked();
    const size_t ticks = fakes.wallClockTimers.fired.size();
    ASSERT_TRUE(fakes.wallClockTimers.runUntil(fakes.timeOfDay.wallMicroseconds + 3 * kSecond));
    EXPECT_EQ(fakes.wallClockTimers.fired.size(), ticks) << "ticks in timer mode";

    const int64_t back = fakes.timeOfDay.wallMicroseconds;
    f.onClockModeClicked();
    EXPECT_EQ(Face(f), "00 00 03");  // at once
    EXPECT_FALSE(f.amIndicator->shown());
    ASSERT_TRUE(fakes.wallClockTimers.runUntil(back + 10000));
    ASSERT_EQ(fakes.wallClockTimers.fired.size(), ticks + 1);
    EXPECT_LE(fakes.wallClockTimers.fired.back() - back, 10000);
    EXPECT_TRUE(f.amIndicator->shown()) << "AM at the first tick";
}

// A clock that is set, or a resume from suspend (the wall clock jumps while the tick counter did
// not), shows the new time at once and then ticks on the new seconds.
struct JumpCase {
    const char *name;
    int64_t by;      // microseconds the wall clock jumps
    bool announced;  // set by hand or by time sync; a resume just finds the clock further on
    const char *face;
};

class ClockJumpTest : public ClockTickTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(ClockJumpTest, RedrawsAtOnceAndTicksOnTheNewSeconds)
{
    const JumpCase c = GetParam();
    startAt(kTenOClock + 300000);
    ASSERT_TRUE(fakes.wallClockTimers.runUntil(kTenOClock + 2 * kSecond + 500000));
    ASSERT_EQ(tickFaces.back(), "10 00 02");
    const int64_t ticksAtStart = fakes.tickCounter.tick;
    const size_t fired = fakes.wallClockTimers.fired.size();
    const int64_t jumped = fakes.timeOfDay.wallMicroseconds + c.by;
    if (c.announced) {
        fakes.wallClockTimers.setClock(jumped);
    } else {
        fakes.timeOfDay.setWall(jumped);
        ASSERT_TRUE(fakes.wallClockTimers.runUntil(jumped));
    }
    ASSERT_EQ(fakes.wallClockTimers.fired.size(), fired + 1)
        << "one tick for the jump, none for the seconds between";
    EXPECT_EQ(fakes.wallClockTimers.fired.back(), jumped) << "the tick came later than the jump";
    EXPECT_EQ(tickFaces.back(), c.face);
    EXPECT_EQ(fakes.tickCounter.tick, ticksAtStart);

    // The next tick comes just after the next change of the new second.
    const int64_t nextSecond = (jumped / kSecond + 1) * kSecond;
    ASSERT_TRUE(fakes.wallClockTimers.runUntil(nextSecond + 200000));
    ASSERT_EQ(fakes.wallClockTimers.fired.size(), fired + 2);
    EXPECT_EQ(fakes.wallClockTimers.fired.back(), nextSecond);
}

INSTANTIATE_TEST_SUITE_P(
    Jumps, ClockJumpTest,
    ::testing::Values(JumpCase{"SetForwardAnHour", 3600 * kSecond + 120000, true, "11 00 02"},
                      JumpCase{"SetBackAMinute", -60 * kSecond - 300000, true, "09 59 02"},
                      JumpCase{"SetBackHalfASecond", -500000, true, "10 00 02"},
                      JumpCase{"ResumeAfterThreeHours", 3 * 3600 * kSecond + 7 * kSecond, false, "13 00 09"}),
    [](const ::testing::TestParamInfo<JumpCase> &row) { return std::string(row.param.name); });

// The real wall-clock timers, on a descriptor the test controls: an eventfd stands in for the
// timerfd, so that the test says when it is readable and whether its read tells of a clock set.
namespace seam {
int descriptor = -1;
bool clockWasSet = false;
std::vector<int64_t> armedAt;  // each moment the timer was armed for; 0 disarmed

int Create()
{
    descriptor = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return descriptor;
}
int Arm(int, int64_t us)
{
    armedAt.push_back(us);
    return 0;
}
ssize_t Read(int fd, uint64_t *expirations)
{
    const ssize_t got = ::read(fd, expirations, sizeof *expirations);
    if (got > 0 && clockWasSet) {
        errno = ECANCELED;
        return -1;
    }
    return got;
}
}  // namespace seam

class RealWallClockTimerTest : public ClockTickTest {
protected:
    void SetUp() override
    {
        saved = platform::timerFdCalls();
        platform::timerFdCalls() = {seam::Create, seam::Arm, seam::Read};
        seam::armedAt.clear();
        seam::clockWasSet = false;
        realTimers.reset(platform::makeReal<platform::WallClockTimers>());
        platform::Services s;
        s.wallClockTimers = realTimers.get();
        platform::install(s);
    }
    void TearDown() override
    {
        ClockWindow::forgetInstance();  // its timer goes while the seam is still in place
        platform::timerFdCalls() = saved;
    }
    // The kernel's side: the moment came, or the clock was set; then the event loop delivers it.
    void wake(bool clockSet)
    {
        seam::clockWasSet = clockSet;
        const uint64_t one = 1;
        ASSERT_EQ(::write(seam::descriptor, &one, sizeof one), ssize_t(sizeof one));
        QCoreApplication::processEvents();
    }

    platform::TimerFdCalls saved{};
    std::unique_ptr<platform::WallClockTimers> realTimers;
};

TEST_F(RealWallClockTimerTest, AClockSetBackRedrawsAtOnceAndRearmsForTheNewSecond)
{
    ClockWindow &f = startAt(kTenOClock + 5 * kSecond + 300000);  // 10:00:05.3
    ASSERT_FALSE(seam::armedAt.empty()) << "the timer was never armed";
    wake(false);
    EXPECT_EQ(Face(f), "10 00 05");
    EXPECT_EQ(seam::armedAt.back(), kTenOClock + 6 * kSecond) << "not re-armed for the next second";

    fakes.timeOfDay.setWall(kTenOClock - 125 * kSecond + 500000);  // set back to 09:57:55.5
    wake(true);
    EXPECT_EQ(Face(f), "09 57 55") << "the face froze after the clock was set back";
    EXPECT_EQ(seam::armedAt.back(), kTenOClock - 124 * kSecond) << "re-armed for the old clock's second";

    fakes.timeOfDay.setWall(kTenOClock - 124 * kSecond + 1000);
    wake(false);
    EXPECT_EQ(Face(f), "09 57 56");
    EXPECT_EQ(tickFaces, (std::vector<QString>{"10 00 05", "09 57 55", "09 57 56"}));
}
