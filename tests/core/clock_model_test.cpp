// The clock model on its own: no application object, no window, ticks given by the test.
#include "core/clock_model.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Mode = ClockModel::Mode;
using Run = ClockModel::Run;
using Ack = ClockModel::Acknowledged;

// Far from zero, so a tick mistaken for a time since START gives a reading that is plainly off.
constexpr int64_t kStart = 5000000;  // the tick of START in every row

// The user's actions, as the rows name them.
enum class Action { ClockMode, TimerMode, DialOneSecond, Start, StopClear, Key, Move, RunOut };

// Does the action to the model; what an acknowledgement returned, or Ack::Nothing.
Ack Do(ClockModel &m, Action a)
{
    // The four acknowledging actions return what the model answers; the others break out to
    // Ack::Nothing. Whether a digit step or a run-out took effect is dropped here, so a row has to
    // show it through the state it expects.
    switch (a) {
    case Action::ClockMode: return m.showClock();
    case Action::TimerMode: return m.showTimer();
    case Action::DialOneSecond: m.stepDigit(ClockModel::Digit::SecondOnes, ClockModel::Step::Up); break;
    case Action::Start: m.start(kStart); break;
    case Action::StopClear: m.stopOrClear(); break;
    case Action::Key: return m.acknowledgeByKey();
    case Action::Move: return m.acknowledgeByMove();
    // For a countdown runOrigin is the end tick, and one tick later is the first at which the run
    // is due. A countdown of 00:01 begun at kStart ends at kStart + 1000 and rings at kStart +
    // 1001.
    case Action::RunOut: m.runOutIfDue(m.runOrigin() + 1); break;
    }
    return Ack::Nothing;
}

// What the labels show, in the order CL, START, STOP/CLEAR, the running indicator; "STOP/CLEAR"
// is written as the caption it shows.
std::string Labels(const ClockModel &m)
{
    std::string shown;
    // Puts a space before each name but the first, so the result can be compared with a row's text
    // as a whole.
    auto add = [&](bool on, const char *name) {
        if (on)
            shown += shown.empty() ? name : std::string(" ") + name;
    };
    add(m.clockModeShown(), "CL");
    add(m.startShown(), "START");
    // One label with two captions, so STOP and CLEAR cannot both appear in the result.
    add(m.stopClearShown(), m.stopClearReadsStop() ? "STOP" : "CLEAR");
    add(m.runningIndicatorShown(), "running");
    return shown;
}

// One row of the state table: the actions that lead up to the case, the action under test, then
// the mode, run, labels and acknowledgement expected after it.
struct Transition {
    const char *name;
    std::vector<Action> before;  // from a fresh model
    Action action;
    Mode mode;
    Run run;
    const char *labels;
    Ack acknowledged;  // for the acknowledgements; Nothing for the rest
};

// Found by GoogleTest through the argument type; a failure then prints the row's name instead of
// its raw bytes.
void PrintTo(const Transition &t, std::ostream *os) { *os << t.name; }

class ClockModelTransition : public ::testing::TestWithParam<Transition> {};

TEST_P(ClockModelTransition, LeadsToTheStateAndLabelsOfItsRow)
{
    const Transition &t = GetParam();
    ClockModel m;
    // Acknowledgements on the way are ignored; the one compared below comes from the action under
    // test.
    for (const Action a : t.before)
        Do(m, a);
    const Ack acknowledged = Do(m, t.action);
    EXPECT_EQ(m.mode(), t.mode);
    EXPECT_EQ(m.run(), t.run);
    EXPECT_EQ(Labels(m), t.labels);
    EXPECT_EQ(acknowledged, t.acknowledged);
}

using A = Action;
// Leaves the length at 00:01, which makes a following START count down instead of up.
const std::vector<A> kTimerWithOneSecond = {A::TimerMode, A::DialOneSecond};
// The single second is needed: with a length of zero START would count up, and RunOut would have
// no effect.
const std::vector<A> kRinging = {A::TimerMode, A::DialOneSecond, A::Start, A::RunOut};
// Nothing is dialled, so this is a count-up that was stopped, and its length is zero.
const std::vector<A> kStopped = {A::TimerMode, A::Start, A::StopClear};

// The same table is in docs/HACKING.md.
INSTANTIATE_TEST_SUITE_P(
    Actions, ClockModelTransition,
    ::testing::Values(
        Transition{
            "FreshKeyShowsStartInClockMode", {}, A::Key, Mode::Clock, Run::Ready, "CL START", Ack::Quietly},
        Transition{
            "TimerModeShowsStart", {}, A::TimerMode, Mode::Timer, Run::Ready, "CL START", Ack::Quietly},
        Transition{"StartOfZeroCountsUp",
                   {A::TimerMode},
                   A::Start,
                   Mode::Timer,
                   Run::CountingUp,
                   "STOP running",
                   Ack::Nothing},
        Transition{"StartOfALengthCountsDown", kTimerWithOneSecond, A::Start, Mode::Timer, Run::CountingDown,
                   "STOP running", Ack::Nothing},
        Transition{"KeyDuringARunIsIgnored",
                   {A::TimerMode, A::Start},
                   A::Key,
                   Mode::Timer,
                   Run::CountingUp,
                   "STOP running",
                   Ack::Nothing},
        Transition{"MoveDuringARunIsIgnored",
                   {A::TimerMode, A::Start},
                   A::Move,
                   Mode::Timer,
                   Run::CountingUp,
                   "STOP running",
                   Ack::Nothing},
        Transition{"TimerModeDuringARunIsIgnored",
                   {A::TimerMode, A::Start},
                   A::TimerMode,
                   Mode::Timer,
                   Run::CountingUp,
                   "STOP running",
                   Ack::Nothing},
        Transition{"StopFreezesAndShowsClear",
                   {A::TimerMode, A::Start},
                   A::StopClear,
                   Mode::Timer,
                   Run::Stopped,
                   "CL CLEAR",
                   Ack::Nothing},
        Transition{"ClearShowsStart", kStopped, A::StopClear, Mode::Timer, Run::Ready, "CL START",
                   Ack::Nothing},
        Transition{"TimerModeAfterStopShowsStartAndClear", kStopped, A::TimerMode, Mode::Timer, Run::Stopped,
                   "CL START CLEAR", Ack::Quietly},
        Transition{"KeyAfterStopGivesClearsPlaceToStart", kStopped, A::Key, Mode::Timer, Run::Ready,
                   "CL START", Ack::Quietly},
        Transition{"MoveAfterStopKeepsClear", kStopped, A::Move, Mode::Timer, Run::Stopped, "CL CLEAR",
                   Ack::Quietly},
        Transition{"ClockModeAfterStopHidesBoth", kStopped, A::ClockMode, Mode::Clock, Run::Ready, "CL",
                   Ack::Quietly},
        Transition{"RunOutRings",
                   {A::TimerMode, A::DialOneSecond, A::Start},
                   A::RunOut,
                   Mode::Timer,
                   Run::Ringing,
                   "START running",
                   Ack::Nothing},
        Transition{"KeyEndsTheAlarm", kRinging, A::Key, Mode::Timer, Run::Ready, "CL START",
                   Ack::EndingTheAlarm},
        Transition{"MoveEndsTheAlarmInTimerMode", kRinging, A::Move, Mode::Timer, Run::Ready, "CL START",
                   Ack::EndingTheAlarm},
        Transition{"ClockModeEndsTheAlarm", kRinging, A::ClockMode, Mode::Clock, Run::Ready, "CL",
                   Ack::EndingTheAlarm},
        Transition{"TimerModeEndsTheAlarm", kRinging, A::TimerMode, Mode::Timer, Run::Ready, "CL START",
                   Ack::EndingTheAlarm},
        Transition{"StartWhileRingingRunsAgain", kRinging, A::Start, Mode::Timer, Run::CountingUp,
                   "STOP running", Ack::Nothing},
        // A length dialled earlier, START shown by a key: a run and its alarm in clock mode.
        Transition{"RunOutInClockMode",
                   {A::TimerMode, A::DialOneSecond, A::ClockMode, A::Key, A::Start},
                   A::RunOut,
                   Mode::Clock,
                   Run::Ringing,
                   "START running",
                   Ack::Nothing},
        Transition{"MoveInClockModeLeavesTheAlarm",
                   {A::TimerMode, A::DialOneSecond, A::ClockMode, A::Key, A::Start, A::RunOut},
                   A::Move,
                   Mode::Clock,
                   Run::Ringing,
                   "START running",
                   Ack::Nothing}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(ClockModelDial, DigitsWrapAndOnlyTimerModeWithNoRunDials)
{
    ClockModel m;
    EXPECT_FALSE(m.stepDigit(ClockModel::Digit::MinuteTens, ClockModel::Step::Up)) << "clock mode";
    m.showTimer();
    // The tens wrap between 0 and 5 and the ones between 0 and 9, so the minutes go from 00 to 59
    // in two steps down.
    EXPECT_TRUE(m.stepDigit(ClockModel::Digit::MinuteTens, ClockModel::Step::Down));  // 0 -> 5
    EXPECT_TRUE(m.stepDigit(ClockModel::Digit::MinuteOnes, ClockModel::Step::Down));  // 0 -> 9
    // Six steps bring the digit back to 0 without a carry: the minutes still read 59 afterwards.
    for (int i = 0; i < 6; ++i)
        m.stepDigit(ClockModel::Digit::SecondTens, ClockModel::Step::Up);  // 0 -> 5 -> 0
    m.stepDigit(ClockModel::Digit::SecondOnes, ClockModel::Step::Up);
    EXPECT_EQ(m.length().text(), "59:01");
    // 59 minutes and 1 second are 59 * 60 + 1 = 3541 seconds.
    EXPECT_EQ(m.length().milliseconds(), 3541000);
    m.start(kStart);
    EXPECT_FALSE(m.stepDigit(ClockModel::Digit::SecondOnes, ClockModel::Step::Up)) << "during a run";
    // The refused step must leave the length as it was, not just return false.
    EXPECT_EQ(m.length().text(), "59:01");
    // During a run this call stops it and does not clear, and the stopped state accepts dialling
    // again.
    m.stopOrClear();
    EXPECT_TRUE(m.stepDigit(ClockModel::Digit::SecondOnes, ClockModel::Step::Up)) << "stopped";
}

TEST(ClockModelLength, TimerModeRunOutAndClearSetItBackToZero)
{
    // Each row starts in timer mode with 01:00 dialled, so a zero at the end comes from the row's
    // own actions. In the Clear row the first StopClear stops the run and the second clears it.
    for (const auto &[name, after] : std::vector<std::pair<const char *, std::vector<Action>>>{
             {"TimerMode", {A::TimerMode}},
             {"RunOut", {A::Start, A::RunOut}},
             {"Clear", {A::Start, A::StopClear, A::StopClear}},
         }) {
        ClockModel m;
        m.showTimer();
        m.stepDigit(ClockModel::Digit::MinuteOnes, ClockModel::Step::Up);
        for (const Action a : after)
            Do(m, a);
        EXPECT_TRUE(m.length().isZero()) << name;
    }
    // The counterpart to the rows above: leaving for clock mode does not reset the length. The
    // RunOutInClockMode row depends on this, as its countdown uses a length dialled before the
    // switch.
    ClockModel m;
    m.showTimer();
    m.stepDigit(ClockModel::Digit::MinuteOnes, ClockModel::Step::Up);
    m.showClock();
    EXPECT_EQ(m.length().text(), "01:00") << "clock mode keeps the length";
}

// What the alarm's notice tells: the countdown as dialled, though the run-out sets the length back.
TEST(ClockModelLength, TheRungLengthIsTheCountdownAsDialled)
{
    ClockModel m;
    m.showTimer();
    m.stepDigit(ClockModel::Digit::SecondTens, ClockModel::Step::Up);
    m.stepDigit(ClockModel::Digit::SecondOnes, ClockModel::Step::Down);
    Do(m, A::Start);
    Do(m, A::RunOut);
    ASSERT_EQ(m.run(), ClockModel::Run::Ringing);
    EXPECT_EQ(m.rungLength().text(), "00:19");
    EXPECT_TRUE(m.length().isZero());
}

TEST(ClockModelReading, CountsUpFromStartAndDownToTheEnd)
{
    ClockModel up;
    up.showTimer();
    up.start(kStart);
    EXPECT_EQ(up.runOrigin(), kStart);
    EXPECT_EQ(up.readingAt(kStart + 61234), 61234);
    // 61234 ms are 1 minute, 1 second and 234 ms, and 23.4 hundredths round to 23.
    EXPECT_EQ(up.faceAt(kStart + 61234), (FaceValues{1, 1, 23}));
    EXPECT_FALSE(up.runOutIfDue(kStart + 3600000)) << "a count-up never runs out";

    ClockModel down;
    down.showTimer();
    down.stepDigit(ClockModel::Digit::SecondTens, ClockModel::Step::Up);  // 00:10
    down.start(kStart);
    // A countdown keeps its end tick as the origin, here 10 seconds after START, and reads the
    // time left until then. A count-up keeps the START tick and reads the time since.
    EXPECT_EQ(down.runOrigin(), kStart + 10000);
    // 9999 ms leave 99.9 hundredths, which would round to 100 and not fit the two digits.
    EXPECT_EQ(down.faceAt(kStart + 1), (FaceValues{0, 9, 99}));  // 9.999 s: the hundredths stop at 99
    EXPECT_FALSE(down.runOutIfDue(kStart + 10000)) << "the end tick itself still reads zero";
    // One tick past the end the reading is below zero, and that is what makes the run due.
    EXPECT_TRUE(down.runOutIfDue(kStart + 10001));
    EXPECT_EQ(down.run(), Run::Ringing);
}

struct Wake {
    const char *name;
    // True dials one second before START; false leaves the length at zero, so the run counts up.
    bool countdown;
    int64_t at;        // ticks after START
    int64_t expected;  // the next wake, ticks after START
};

void PrintTo(const Wake &w, std::ostream *os) { *os << w.name; }

class ClockModelWake : public ::testing::TestWithParam<Wake> {};

// 1 ms past each change of the face, so that the wake reads the new value; a countdown's last wake
// is 1 ms past its end tick.
TEST_P(ClockModelWake, ComesJustPastTheNextFaceChange)
{
    const Wake &w = GetParam();
    ClockModel m;
    m.showTimer();
    if (w.countdown)
        m.stepDigit(ClockModel::Digit::SecondOnes, ClockModel::Step::Up);  // 00:01
    m.start(kStart);
    // The model takes and returns absolute ticks, while the rows count from START, so kStart is
    // added here and taken off again below.
    const int64_t next = m.nextFaceChange(kStart + w.at);
    EXPECT_EQ(next - kStart, w.expected);
    // A reading of zero or more means the wake falls within the run. The face one tick earlier
    // must then differ already from the face at the time of asking, which shows that the wake
    // comes after the change and not on it. A negative reading means a countdown past its end,
    // where the wake has to start the alarm instead.
    if (m.readingAt(next) >= 0)
        EXPECT_NE(m.faceAt(next - 1), m.faceAt(kStart + w.at)) << "the face changed only at the wake";
    else
        EXPECT_TRUE(m.runOutIfDue(next)) << "the last wake does not run out";
}

INSTANTIATE_TEST_SUITE_P(Runs, ClockModelWake,
                         // 5 ms reads .00 (a tie rounds to even), 6 ms .01: the wake is at 7
                         ::testing::Values(Wake{"CountUpAtStart", false, 0, 7},
                                           Wake{"CountUpMidHundredth", false, 20, 27},
                                           Wake{"CountdownAtStart", true, 0, 2},
                                           Wake{"CountdownNearTheEnd", true, 996, 1001},
                                           Wake{"CountdownLastHundredth", true, 995, 1001},
                                           Wake{"CountUpNinetyNine", false, 1990, 2001}),
                         [](const auto &row) { return std::string(row.param.name); });

}  // namespace

namespace {

// The face rule itself, tried millisecond by millisecond.
int SearchedNextFace(int64_t t, int step)
{
    const FaceValues now = FaceValuesOf(t);
    for (int d = 1; d < kLongestHoldMs; ++d)
        if (FaceValuesOf(t + int64_t(step) * d) != now)
            return d;
    return kLongestHoldMs;
}

// Every reading of an hour and a bit either way, the ends of an hour's range and the millisecond
// past a countdown's end included, against the face rule.
TEST(NextFaceChange, IsTheFirstMillisecondTheFaceRuleChanges)
{
    int wrong = 0;
    for (const int step : {+1, -1})
        for (int64_t t = -1500; t <= 3601500; ++t)
            if (MillisecondsToNextFace(t, step) != SearchedNextFace(t, step) && wrong++ < 5)
                ADD_FAILURE() << "t " << t << " step " << step << ": " << MillisecondsToNextFace(t, step)
                              << " against " << SearchedNextFace(t, step);
    EXPECT_EQ(wrong, 0);
}

struct Hold {
    const char *name;
    int64_t t;
    int step;
    int expected;
};

void PrintTo(const Hold &h, std::ostream *os) { *os << h.name; }

class NextFaceChangeAt : public ::testing::TestWithParam<Hold> {};

TEST_P(NextFaceChangeAt, Edge)
{
    EXPECT_EQ(MillisecondsToNextFace(GetParam().t, GetParam().step), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, NextFaceChangeAt,
    ::testing::Values(Hold{"UpTieToEvenStays", 5, +1, 1},                 // .005 reads .00, .006 .01
                      Hold{"UpTieToEvenComes", 14, +1, 1},                // .015 reads .02
                      Hold{"UpNinetyNineHoldsToTheSecond", 986, +1, 14},  // .986 to .999 read .99
                      Hold{"UpAcrossTheMinute", 59999, +1, 1},
                      Hold{"DownNinetyNineFromTheSecond", 1999, -1, 14},  // 1.999 to 1.986 read 1.99
                      Hold{"DownTieToEven", 1016, -1, 2},                 // 1.015 still reads 1.02
                      Hold{"DownZeroHundredthsToTheSecondBefore", 1005, -1, 6},
                      Hold{"DownLastHundredthToTheEndTick", 3, -1, 9},  // 0.003 to -0.005 read .00
                      Hold{"DownPastTheEnd", -1, -1, 5}),
    [](const auto &row) { return std::string(row.param.name); });

}  // namespace
