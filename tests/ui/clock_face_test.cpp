// The clock face on fake time, and on the real clock in other zones.
#include "clock_window_fixture.h"
#include "platform/platform.h"
#include "platform/timer_fd.h"
#include "ui/face_colours.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>
#include <cerrno>
#include <ctime>
#include <memory>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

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
    ClockWindow &f = window();
    EXPECT_EQ(FaceOf(f), c.face);
    EXPECT_EQ(Shown(f, "amIndicator"), c.am) << c.face;
    EXPECT_EQ(Shown(f, "pmIndicator"), !c.am) << c.face;
    EXPECT_EQ(LabelOf(f, "clockModeButton")->backColour(), kRed);
    EXPECT_FALSE((f.state().mode() == ClockModel::Mode::Timer));
    EXPECT_FALSE(f.state().isCounting());
    EXPECT_FALSE(Shown(f, "startButton"));
    EXPECT_FALSE(Shown(f, "stopClearButton"));
    EXPECT_FALSE(Shown(f, "runningIndicator"));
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
    bool drawAll;  // the whole face, on the way back from timer mode; else a tick of the clock
};

class OneReadingTest : public ClockWindowTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(OneReadingTest, AFaceShowsOneInstant)
{
    const TurnCase c = GetParam();
    fakes.timeOfDay.time = {8, 8, 8};
    ClockWindow &f = window();
    if (c.drawAll)
        clickLabel("timerModeButton");
    fakes.timeOfDay.time = c.before;
    fakes.timeOfDay.turnsTo = c.after;
    const int readingsBefore = fakes.timeOfDay.readings;
    if (c.drawAll)
        clickLabel("clockModeButton");
    else
        tickClockRefresh();
    EXPECT_EQ(FaceOf(f), c.faceBefore);
    EXPECT_EQ(fakes.timeOfDay.readings - readingsBefore, 1);
    if (!c.drawAll) {
        EXPECT_EQ(Shown(f, "pmIndicator"), c.before.h > 11) << "the indicator is of the same reading";
        EXPECT_EQ(Shown(f, "amIndicator"), c.before.h <= 11);
    }
    tickClockRefresh();
    EXPECT_EQ(FaceOf(f), c.faceAfter);
    EXPECT_EQ(Shown(f, "pmIndicator"), c.after.h > 11);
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
    ClockWindow &f = window();
    // Put other glyphs into the slots: a tick that sees no change must not restore them.
    showStoppedCountUp(61010);
    ASSERT_EQ(FaceOf(f), "01 01 01");
    tickClockRefresh();
    EXPECT_EQ(FaceOf(f), "01 01 01");
    fakes.timeOfDay.time = {8, 15, 43};
    tickClockRefresh();
    EXPECT_EQ(FaceOf(f), "01 01 43");
}

TEST_F(ClockFaceTest, BackFromTimerModeTheWholeTimeComesFirstAndTheIndicatorWithTheTick)
{
    fakes.timeOfDay.time = {14, 30, 0};
    ClockWindow &f = window();
    clickLabel("timerModeButton");
    clickLabel("clockModeButton");
    EXPECT_EQ(FaceOf(f), "14 30 00");
    EXPECT_FALSE(Shown(f, "amIndicator"));
    EXPECT_FALSE(Shown(f, "pmIndicator"));
    // The refresh redraws what differs from the stored values: the same digits.
    tickClockRefresh();
    EXPECT_EQ(FaceOf(f), "14 30 00");
    EXPECT_TRUE(Shown(f, "pmIndicator"));
}

TEST_F(ClockFaceTest, AStoppedRunShowsItsReadingAndClearShowsZeros)
{
    ClockWindow &f = window();
    showStoppedCountUp((7 * 60 + 30) * 1000 + 50);
    EXPECT_EQ(FaceOf(f), "07 30 05");
    clickLabel("stopClearButton");
    EXPECT_EQ(FaceOf(f), "00 00 00");
    showStoppedCountUp(59 * 60000 + 59990);
    EXPECT_EQ(FaceOf(f), "59 59 99");
}

TEST_F(ClockFaceTest, ExitTurnsRedAndEndsTheProgram)
{
    ClockWindow &f = window();
    clickLabel("exitButton");
    EXPECT_EQ(LabelOf(f, "exitButton")->backColour(), kRed);
    EXPECT_EQ(fakes.programEnd.ends, 1);
}

TEST_F(ClockFaceTest, CloseRequestEndsWithoutTheRedLabel)
{
    ClockWindow &f = window();
    f.close();
    EXPECT_EQ(fakes.programEnd.ends, 1);
    EXPECT_EQ(LabelOf(f, "exitButton")->backColour(), kBlack);
}

TEST_F(ClockFaceTest, WindowDestroyedByAnotherClientEndsWithoutTheRedLabel)
{
    ClockWindow &f = window();
    ASSERT_TRUE(fakes.windowSystem.destroyFromOutside) << "nobody watches for the window's destruction";
    fakes.windowSystem.destroyFromOutside();
    EXPECT_EQ(fakes.programEnd.ends, 1);
    EXPECT_EQ(LabelOf(f, "exitButton")->backColour(), kBlack);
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
    ClockWindow &f = window();  // loaded, and drawn, on the real clock
    // A change of the second between the reads and the drawing is mended by the next tick.
    for (int attempt = 0; attempt < 3; ++attempt) {
        wanted[0] = faceIn(QDateTime::currentDateTimeUtc());
        if (attempt > 0)
            tickClockRefresh();
        shown = FaceOf(f);
        wanted[1] = faceIn(QDateTime::currentDateTimeUtc());
        if (shown == wanted[0] || shown == wanted[1])
            break;
    }
    EXPECT_TRUE(shown == wanted[0] || shown == wanted[1])
        << "face " << shown.toStdString() << ", local time " << wanted[1].toStdString() << " in "
        << GetParam().zone;
    const bool afternoon = shown.left(2).toInt() >= 12;
    EXPECT_EQ(Shown(f, "pmIndicator"), afternoon);
    EXPECT_EQ(Shown(f, "amIndicator"), !afternoon);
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
        ClockWindow &f = window();
        QObject::connect(clockRefresh(), &SecondTimer::tick, [this, &f] { tickFaces.push_back(FaceOf(f)); });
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
    clickLabel("timerModeButton");
    const size_t ticks = fakes.wallClockTimers.fired.size();
    ASSERT_TRUE(fakes.wallClockTimers.runUntil(fakes.timeOfDay.wallMicroseconds + 3 * kSecond));
    EXPECT_EQ(fakes.wallClockTimers.fired.size(), ticks) << "ticks in timer mode";

    const int64_t back = fakes.timeOfDay.wallMicroseconds;
    clickLabel("clockModeButton");
    EXPECT_EQ(FaceOf(f), "00 00 03");  // at once
    EXPECT_FALSE(Shown(f, "amIndicator"));
    ASSERT_TRUE(fakes.wallClockTimers.runUntil(back + 10000));
    ASSERT_EQ(fakes.wallClockTimers.fired.size(), ticks + 1);
    EXPECT_LE(fakes.wallClockTimers.fired.back() - back, 10000);
    EXPECT_TRUE(Shown(f, "amIndicator")) << "AM at the first tick";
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
// The calls record what the kernel would be asked: the clock, the flags and each moment.
namespace seam {
int descriptor = -1;
int clockId = -1;
bool clockWasSet = false;
struct Arming {
    int flags;
    int64_t at;  // microseconds since the epoch; 0 disarmed
};
std::vector<Arming> armings;

int Create(int clock, int)
{
    clockId = clock;
    descriptor = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return descriptor;
}
int SetTime(int, int flags, const itimerspec *expiry, itimerspec *)
{
    armings.push_back({flags, int64_t(expiry->it_value.tv_sec) * 1000000 + expiry->it_value.tv_nsec / 1000});
    return 0;
}
ssize_t Read(int fd, void *buffer, size_t size)
{
    const ssize_t got = ::read(fd, buffer, size);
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
        seam::armings.clear();
        seam::clockWasSet = false;
        realTimers = platform::makeTimerFdWallClockTimers({seam::Create, seam::SetTime, seam::Read});
        platform::Services s;
        s.wallClockTimers = realTimers.get();
        platform::install(s);
    }
    void TearDown() override { closeWindow(); }  // its timer goes while the seam is still in place
    // The kernel's side: the moment came, or the clock was set; then the event loop delivers it.
    void wake(bool clockSet)
    {
        seam::clockWasSet = clockSet;
        const uint64_t one = 1;
        ASSERT_EQ(::write(seam::descriptor, &one, sizeof one), ssize_t(sizeof one));
        QCoreApplication::processEvents();
    }
    int64_t lastArmedAt() const { return seam::armings.empty() ? -1 : seam::armings.back().at; }

    std::unique_ptr<platform::WallClockTimers> realTimers;
};

// The wall clock itself, for an absolute moment, and a wait the kernel ends when the clock is set:
// without CANCEL_ON_SET a clock set back would leave the face frozen until the old moment came.
TEST_F(RealWallClockTimerTest, WaitsOnTheWallClockForAnAbsoluteMomentCancelledWhenTheClockIsSet)
{
    startAt(kTenOClock + 5 * kSecond + 300000);
    EXPECT_EQ(seam::clockId, CLOCK_REALTIME);
    ASSERT_FALSE(seam::armings.empty()) << "the timer was never armed";
    for (const seam::Arming &arming : seam::armings) {
        if (arming.at != 0) {
            EXPECT_EQ(arming.flags, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET) << "armed for " << arming.at;
        }
    }
    clickLabel("timerModeButton");
    ASSERT_EQ(lastArmedAt(), 0) << "timer mode left the timer armed";
    EXPECT_EQ(seam::armings.back().flags, 0);
}

TEST_F(RealWallClockTimerTest, AClockSetBackRedrawsAtOnceAndRearmsForTheNewSecond)
{
    ClockWindow &f = startAt(kTenOClock + 5 * kSecond + 300000);  // 10:00:05.3
    ASSERT_FALSE(seam::armings.empty()) << "the timer was never armed";
    wake(false);
    EXPECT_EQ(FaceOf(f), "10 00 05");
    EXPECT_EQ(lastArmedAt(), kTenOClock + 6 * kSecond) << "not re-armed for the next second";

    fakes.timeOfDay.setWall(kTenOClock - 125 * kSecond + 500000);  // set back to 09:57:55.5
    wake(true);
    EXPECT_EQ(FaceOf(f), "09 57 55") << "the face froze after the clock was set back";
    EXPECT_EQ(lastArmedAt(), kTenOClock - 124 * kSecond) << "re-armed for the old clock's second";

    fakes.timeOfDay.setWall(kTenOClock - 124 * kSecond + 1000);
    wake(false);
    EXPECT_EQ(FaceOf(f), "09 57 56");
    EXPECT_EQ(tickFaces, (std::vector<QString>{"10 00 05", "09 57 55", "09 57 56"}));
}
