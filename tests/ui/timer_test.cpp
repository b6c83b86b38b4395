// Mode switch, preset editor, run loop, stop, clear and alarm on fake ticks and a scripted pump.
#include "clock_window_fixture.h"
#include "ui/face_colours.h"

#include <QTest>
#include <QWindow>

using platform::Repeat;
using platform::Wait;

class TimerTest : public ClockWindowTest {
protected:
    ClockWindow &timerMode()
    {
        ClockWindow &f = window();
        clickLabel("timerModeButton");
        return f;
    }
    void dial(ClockWindow &, int minTens, int minOnes, int secTens, int secOnes)
    {
        for (int i = 0; i < minTens; ++i)
            pressSlot("firstPairTens", Qt::LeftButton);
        for (int i = 0; i < minOnes; ++i)
            pressSlot("firstPairOnes", Qt::LeftButton);
        for (int i = 0; i < secTens; ++i)
            pressSlot("secondPairTens", Qt::LeftButton);
        for (int i = 0; i < secOnes; ++i)
            pressSlot("secondPairOnes", Qt::LeftButton);
    }
    // Each pass of the run loop advances the ticks by stepMs; `atPass` may act inside the pump.
    void pumpWith(int64_t stepMs, std::function<void(int)> atPass)
    {
        fakes.tickTimers.passes = 0;
        fakes.tickTimers.onWake = [this, stepMs, atPass](int pass) {
            faces.push_back(FaceOf(window()));
            if (atPass)
                atPass(pass);
            fakes.tickCounter.tick += stepMs;
        };
    }
    std::vector<QString> faces;  // the face as each pump saw it
};

struct PresetPress {
    const char *slot;
    int button;
    int presses;
    const char *length;
};

class PresetPressTest : public TimerTest, public ::testing::WithParamInterface<PresetPress> {};

TEST_P(PresetPressTest, StepsOneDigitAndWraps)
{
    const PresetPress &c = GetParam();
    ClockWindow &f = timerMode();
    for (int i = 0; i < c.presses; ++i)
        pressSlot(c.slot, Qt::MouseButton(c.button));
    EXPECT_EQ(Length(f), c.length) << "button " << c.button << " x" << c.presses;
    const QString shown = QString(c.length).remove(':');
    EXPECT_EQ(FaceOf(f), shown.left(2) + " " + shown.mid(2) + " 00");
}

INSTANTIATE_TEST_SUITE_P(
    Slots, PresetPressTest,
    ::testing::Values(
        PresetPress{"firstPairTens", 1, 1, "10:00"}, PresetPress{"firstPairTens", 1, 6, "00:00"},
        PresetPress{"firstPairTens", 2, 1, "50:00"}, PresetPress{"firstPairTens", 4, 2, "20:00"},
        PresetPress{"firstPairOnes", 1, 10, "00:00"}, PresetPress{"firstPairOnes", 2, 1, "09:00"},
        PresetPress{"firstPairOnes", 8, 3, "03:00"}, PresetPress{"secondPairTens", 2, 2, "00:40"},
        PresetPress{"secondPairTens", 1, 6, "00:00"}, PresetPress{"secondPairOnes", 2, 1, "00:09"},
        PresetPress{"secondPairOnes", 1, 9, "00:09"}, PresetPress{"secondPairOnes", 1, 10, "00:00"}),
    [](const auto &row) {
        return std::string(row.param.slot) + "Button" + std::to_string(row.param.button) + "Times" +
               std::to_string(row.param.presses);
    });

TEST_F(TimerTest, RealPressesThroughTheWindow)
{
    ClockWindow &f = timerMode();
    pressSlot("firstPairTens", Qt::LeftButton);
    pressSlot("firstPairOnes", Qt::LeftButton);
    pressSlot("secondPairTens", Qt::LeftButton);
    pressSlot("secondPairOnes", Qt::LeftButton);
    EXPECT_EQ(Length(f), "11:11");
    EXPECT_EQ(FaceOf(f), "11 11 00");
    pressSlot("firstPairTens", Qt::RightButton);
    pressSlot("firstPairTens", Qt::RightButton);
    pressSlot("secondPairOnes", Qt::MiddleButton);
    EXPECT_EQ(Length(f), "51:12");
    // Every press of a quick double click counts.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    doubleClickSlot("firstPairOnes", Qt::LeftButton);
    EXPECT_EQ(Length(f), "53:12");
}

TEST_F(TimerTest, PressesOutsideTheEditorChangeNothing)
{
    ClockWindow &f = window();
    const QString clockFace = FaceOf(f);
    pressSlot("firstPairTens", Qt::LeftButton);
    pressSlot("secondPairOnes", Qt::RightButton);
    EXPECT_EQ(FaceOf(f), clockFace);
    EXPECT_EQ(Length(f), "00:00");
    EXPECT_EQ(f.state().length().minuteTens, 0);

    clickLabel("timerModeButton");
    dial(f, 0, 0, 0, 0);
    pumpWith(10, [&](int pass) {
        if (pass == 2) {
            pressSlot("firstPairOnes", Qt::LeftButton);
            pressSlot("secondPairTens", Qt::RightButton);
            EXPECT_EQ(Length(f), "00:00");
            clickLabel("stopClearButton");
        }
    });
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    EXPECT_EQ(FaceOf(f), faces.back());
}

// Each of the four digits, in clock mode and during a run: a press neither steps the length held
// for later nor changes a digit shown.
struct DigitHandler {
    const char *name;  // the slot's role
};

// The two situations in which the digit handlers must do nothing; the test body branches on this
// value.
enum class Outside { ClockMode, Running };

// GoogleTest finds PrintTo by argument-dependent lookup, so a failure message shows the digit's
// name instead of the raw bytes of the struct.
void PrintTo(const DigitHandler &d, std::ostream *os) { *os << d.name; }
void PrintTo(Outside o, std::ostream *os) { *os << (o == Outside::ClockMode ? "clock mode" : "a run"); }

class DigitPressOutsideTheEditorTest
    : public TimerTest,
      public ::testing::WithParamInterface<std::tuple<DigitHandler, Outside>> {};

TEST_P(DigitPressOutsideTheEditorTest, StepsNothingAndChangesNoDigit)
{
    const auto [digit, when] = GetParam();
    fakes.timeOfDay.time = {9, 58, 7};  // no digit of the face equals the one a step would show
    ClockWindow &f = timerMode();
    dial(f, 1, 2, 3, 4);
    auto pressBothButtons = [&, slot = digit.name] {
        for (const int button : {1, 2}) {
            const QString face = FaceOf(f);
            pressSlot(slot, Qt::MouseButton(button));
            EXPECT_EQ(Length(f), "12:34") << "button " << button;
            EXPECT_EQ(FaceOf(f), face) << "button " << button;
        }
    };
    if (when == Outside::ClockMode) {
        clickLabel("clockModeButton");
        ASSERT_EQ(FaceOf(f), "09 58 07");
        pressBothButtons();
        return;
    }
    pumpWith(10, [&](int pass) {
        if (pass == 1) {
            ASSERT_TRUE(f.state().isCounting());
            pressBothButtons();
            clickLabel("stopClearButton");
        }
    });
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
}

INSTANTIATE_TEST_SUITE_P(
    FourDigits, DigitPressOutsideTheEditorTest,
    ::testing::Combine(::testing::Values(DigitHandler{"firstPairTens"}, DigitHandler{"firstPairOnes"},
                                         DigitHandler{"secondPairTens"}, DigitHandler{"secondPairOnes"}),
                       ::testing::Values(Outside::ClockMode, Outside::Running)),
    [](const auto &row) {
        return std::string(std::get<0>(row.param).name) +
               (std::get<1>(row.param) == Outside::ClockMode ? "InClockMode" : "DuringARun");
    });

TEST_F(TimerTest, TimerModeDuringARunChangesNothing)
{
    ClockWindow &f = timerMode();
    dial(f, 0, 1, 0, 0);
    pumpWith(10, [&](int pass) {
        if (pass == 3) {
            const QString face = FaceOf(f);
            clickLabel("timerModeButton");
            EXPECT_EQ(FaceOf(f), face);
            EXPECT_EQ(Length(f), "01:00");
            EXPECT_TRUE(Shown(f, "runningIndicator"));
            EXPECT_FALSE(clockRefreshArmed());
            clickLabel("stopClearButton");
        }
    });
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    EXPECT_EQ(LabelOf(f, "stopClearButton")->caption(), "CLEAR");
}

TEST_F(TimerTest, TimerModeTwiceStartsAfresh)
{
    fakes.timeOfDay.time = {9, 41, 7};
    ClockWindow &f = timerMode();
    EXPECT_EQ(FaceOf(f), "00 00 00");
    EXPECT_EQ(LabelOf(f, "modeCaption")->caption(), QString::fromUtf8("計測機"));
    EXPECT_FALSE(Shown(f, "amIndicator"));
    EXPECT_FALSE(Shown(f, "pmIndicator"));
    EXPECT_FALSE(clockRefreshArmed());
    EXPECT_EQ(LabelOf(f, "timerModeButton")->backColour(), kRed);
    EXPECT_EQ(LabelOf(f, "clockModeButton")->foreColour(), kOrange);
    dial(f, 1, 2, 3, 4);
    pumpWith(10, [&](int pass) {
        if (pass == 1)
            clickLabel("stopClearButton");
    });
    clickLabel("startButton");  // stopped: "CLEAR" stays shown
    fakes.tickTimers.runUntilIdle();
    clickLabel("timerModeButton");
    EXPECT_EQ(FaceOf(f), "00 00 00");
    EXPECT_EQ(Length(f), "00:00");
    EXPECT_TRUE(Shown(f, "startButton"));
    EXPECT_TRUE(Shown(f, "stopClearButton"));
    EXPECT_EQ(LabelOf(f, "stopClearButton")->caption(), "CLEAR");
}

TEST_F(TimerTest, ClockModeShowsTheTimeAtOnceAndKeepsTheLength)
{
    fakes.timeOfDay.time = {15, 4, 33};
    ClockWindow &f = timerMode();
    dial(f, 2, 0, 3, 0);
    const int narrowCaption = LabelOf(f, "modeCaption")->width();
    clickLabel("clockModeButton");
    EXPECT_EQ(FaceOf(f), "15 04 33");
    EXPECT_EQ(Length(f), "20:30");
    EXPECT_GT(LabelOf(f, "modeCaption")->width(), narrowCaption);
    EXPECT_EQ(LabelOf(f, "modeCaption")->caption(), QString::fromUtf8("現在時刻"));
    EXPECT_FALSE(Shown(f, "pmIndicator"));  // back only with the next clock tick
    EXPECT_TRUE(clockRefreshArmed());
    EXPECT_FALSE(Shown(f, "startButton"));
    EXPECT_FALSE(Shown(f, "stopClearButton"));
    EXPECT_FALSE(Shown(f, "runningIndicator"));
    tickClockRefresh();
    EXPECT_TRUE(Shown(f, "pmIndicator"));
    EXPECT_EQ(LabelOf(f, "clockModeButton")->backColour(), kRed);
    EXPECT_EQ(LabelOf(f, "timerModeButton")->backColour(), kBlack);
}

TEST_F(TimerTest, CountUpRunsPastTheHour)
{
    ClockWindow &f = timerMode();
    pumpWith(0, [&](int pass) {
        const int64_t at[] = {10, 3599990, 3600000, 3660000 + 5, 45123};
        if (pass < 5)
            fakes.tickCounter.tick = f.state().runOrigin() + at[pass];
        else
            clickLabel("stopClearButton");
    });
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    ASSERT_GE(faces.size(), 6u);
    EXPECT_EQ(faces[0], "00 00 00");
    EXPECT_EQ(faces[1], "00 00 01");
    EXPECT_EQ(faces[2], "59 59 99");
    EXPECT_EQ(faces[3], "00 00 00");
    EXPECT_EQ(faces[4], "01 00 00");
    EXPECT_EQ(faces[5], "00 45 12");
    EXPECT_EQ(fakes.sound.calls, (std::vector<fake::SoundCall>{{"start.wav", Repeat::Once, Wait::No}}));
}

struct FullLength {
    std::array<int, 4> digits;
    const char *first;  // the face of the first pass
};

class CountdownStartTest : public TimerTest, public ::testing::WithParamInterface<FullLength> {};

TEST_P(CountdownStartTest, StartsFromItsFullLength)
{
    const auto &[digits, first] = GetParam();
    ClockWindow &f = window();
    clickLabel("timerModeButton");
    dial(f, digits[0], digits[1], digits[2], digits[3]);
    fakes.tickTimers.onWake = [&](int pass) {
        faces.push_back(FaceOf(f));
        if (pass == 0)
            fakes.tickCounter.tick += 1500;
        else
            clickLabel("stopClearButton");
    };
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0], first);
    EXPECT_NE(faces[1], first);
    EXPECT_EQ(FaceOf(f), faces[1]);  // stopped: the face keeps the last pass
}

INSTANTIATE_TEST_SUITE_P(Lengths, CountdownStartTest,
                         ::testing::Values(FullLength{{0, 0, 4, 5}, "00 45 00"},
                                           FullLength{{5, 9, 5, 9}, "59 59 00"},
                                           FullLength{{0, 1, 0, 0}, "01 00 00"}),
                         [](const auto &row) {
                             // Joins the four digits to a name, so {0, 0, 4, 5} becomes
                             // "Length0045".
                             std::string name = "Length";
                             for (const int digit : row.param.digits)
                                 name += char('0' + digit);
                             return name;
                         });

// The pump sleeps until the moment the run asks for, as the real one does; each reading must be
// drawn once, none skipped (".00" included), within 2 ms of the moment it became the time to
// show, and a countdown's alarm pass must come within 2 ms of the end tick.
struct PacedRun {
    const char *name;
    int lengthSeconds;  // 0 counts up
    // The tick at which START is pressed. Its last digits differ from row to row, to show that the
    // pacing is measured from the run's start and not from round tick values.
    int64_t startTick;
};

class PacedRunTest : public TimerTest, public ::testing::WithParamInterface<PacedRun> {};

namespace {
// Hundredths on a timer face "MM SS hh", or -1.
int FaceHundredths(const QString &face)
{
    // A missing part comes back from value() as an empty string, for which toInt reports failure,
    // so a malformed face ends as -1 instead of a wrong reading. "01 02 03" gives (60 + 2) * 100 +
    // 3 = 6203.
    const QStringList parts = face.split(' ');
    bool ok[3] = {};
    const int m = parts.value(0).toInt(&ok[0]), s = parts.value(1).toInt(&ok[1]),
              h = parts.value(2).toInt(&ok[2]);
    return ok[0] && ok[1] && ok[2] ? (m * 60 + s) * 100 + h : -1;
}

// When a reading is the one to show, to the millisecond, from how a face reads a time: counting
// up, the hundredths round to the nearest and the seconds start on the whole second; counting
// down, the whole second shows until the next is under way, and 99 as soon as a second begins.
int64_t DueMs(int reading, bool countUp)
{
    // The start of the reading's whole second, in milliseconds. Counting up, reading 7 is due at
    // 65 ms, where rounding turns to it, but reading 100 is due at 1000 and not at 995, because
    // the hundredths stay at 99 until the second is full. Counting down, the result is the time
    // left: reading 150 is due with 1505 ms to go.
    const int64_t second = reading / 100 * 1000;
    return countUp ? std::max<int64_t>(10 * reading - 5, second)
                   : std::min<int64_t>(10 * reading + 5, second + 999);
}
}  // namespace

TEST_P(PacedRunTest, EachReadingIsDrawnOnceAndOnTime)
{
    const PacedRun c = GetParam();
    const bool countUp = c.lengthSeconds == 0;
    ClockWindow &f = timerMode();
    dial(f, 0, 0, 0, c.lengthSeconds);
    fakes.tickCounter.tick = c.startTick;
    fakes.tickTimers.followWakes = true;
    std::vector<std::pair<int64_t, QString>> passes;  // tick and face as each pump saw them
    fakes.tickTimers.onWake = [&](int) {
        passes.emplace_back(fakes.tickCounter.tick, FaceOf(f));
        if (countUp && fakes.tickCounter.tick - f.state().runOrigin() >= 1030)
            clickLabel("stopClearButton");
    };
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    ASSERT_FALSE(passes.empty());

    // A countdown's last pass is the one that runs out; it draws no new reading.
    size_t drawing = passes.size();
    if (!countUp) {
        const int64_t runOut = passes.back().first;
        EXPECT_GE(runOut - f.state().runOrigin(), 1) << "the alarm came before the end";
        EXPECT_LE(runOut - f.state().runOrigin(), 2) << "the alarm came late";
        EXPECT_EQ(passes.back().second, "00 00 00");
        EXPECT_EQ(fakes.sound.calls.back(), (fake::SoundCall{"end.wav", Repeat::Loop, Wait::No}));
        --drawing;
    }
    const int first = countUp ? 0 : c.lengthSeconds * 100;
    const int last = countUp ? FaceHundredths(passes[drawing - 1].second) : 0;
    ASSERT_EQ(int(drawing), std::abs(last - first) + 1) << "readings skipped or drawn twice";
    const int64_t base = countUp ? f.state().runOrigin() : c.startTick + c.lengthSeconds * 1000;
    for (size_t i = 0; i < drawing; ++i) {
        const auto &[tick, face] = passes[i];
        const int reading = countUp ? first + int(i) : first - int(i);
        ASSERT_EQ(FaceHundredths(face), reading) << "pass " << i << " at tick " << tick;
        const int64_t t = countUp ? tick - base : base - tick;
        // The first reading is due at the start, whatever it rounds from.
        const int64_t late = countUp ? t - DueMs(reading, true)
                                     : std::min<int64_t>(DueMs(reading, false), c.lengthSeconds * 1000) - t;
        EXPECT_LE(late, 2) << face.toStdString() << " drawn " << late << " ms after it was due";
    }
    if (countUp) {
        EXPECT_GE(last, 102) << "the run did not cross a second";
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, PacedRunTest,
                         ::testing::Values(PacedRun{"CountUpFromAWholeTick", 0, 1000000},
                                           PacedRun{"CountUpFromTickEndingIn3", 0, 1000003},
                                           PacedRun{"CountUpFromTickEndingIn7", 0, 1000007},
                                           PacedRun{"CountUpFromTickEndingIn999", 0, 1000999},
                                           PacedRun{"CountdownFromAWholeTick", 2, 1000000},
                                           PacedRun{"CountdownFromTickEndingIn5", 2, 1000005},
                                           PacedRun{"CountdownFromTickEndingIn8", 1, 2000008},
                                           PacedRun{"CountdownFromTickEndingIn996", 1, 2000996}),
                         [](const ::testing::TestParamInfo<PacedRun> &row) {
                             return std::string(row.param.name);
                         });

TEST_F(TimerTest, CountdownRunsOutIntoTheAlarm)
{
    ClockWindow &f = timerMode();
    dial(f, 0, 0, 0, 2);
    pumpWith(10, nullptr);
    clickLabel("startButton");  // returns by itself
    fakes.tickTimers.runUntilIdle();
    EXPECT_EQ(FaceOf(f), "00 00 00");
    ASSERT_EQ(faces.size(), 202u);  // 2.00 s down to 0.00 s, then the pass that runs out
    EXPECT_EQ(faces[0], "00 02 00");
    EXPECT_EQ(faces[200], "00 00 00");
    EXPECT_FALSE(f.state().isCounting());
    EXPECT_EQ(Length(f), "00:00");
    EXPECT_TRUE(Shown(f, "startButton"));
    EXPECT_FALSE(Shown(f, "stopClearButton"));
    EXPECT_FALSE(Shown(f, "clockModeButton"));
    EXPECT_TRUE(Shown(f, "runningIndicator"));
    EXPECT_EQ(fakes.sound.calls, (std::vector<fake::SoundCall>{{"start.wav", Repeat::Once, Wait::No},
                                                               {"end.wav", Repeat::Loop, Wait::No}}));

    // START in the alarm state ends the alarm with the start sound and counts up.
    faces.clear();
    pumpWith(250, [&](int pass) {
        if (pass == 4)
            clickLabel("stopClearButton");
    });
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    EXPECT_EQ(faces[4], "00 01 00");
    EXPECT_EQ(fakes.sound.calls.back(), (fake::SoundCall{"start.wav", Repeat::Once, Wait::No}));
}

TEST_F(TimerTest, StartInClockModeCountsUpWithTheClockTicking)
{
    ClockWindow &f = window();
    pressKey();  // a key shows START in clock mode too
    ASSERT_TRUE(Shown(f, "startButton"));
    EXPECT_TRUE(fakes.sound.calls.empty());
    EXPECT_EQ(f.state().length().minuteTens, 0);
    pumpWith(120, [&](int pass) {
        if (pass == 2)
            clickLabel("stopClearButton");
    });
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    EXPECT_EQ(faces[2], "00 00 24");
    EXPECT_TRUE(clockRefreshArmed());
}

struct StopCase {
    const char *name;
    bool countdown;
    const char *stopped;  // the face once stopped
};

class StopThenClearTest : public TimerTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopThenClearTest, StopsThenClears)
{
    const StopCase &c = GetParam();
    ClockWindow &f = window();
    clickLabel("timerModeButton");
    if (c.countdown)
        dial(f, 0, 5, 0, 0);
    fakes.tickTimers.onWake = [&](int pass) {
        fakes.tickCounter.tick += 1230;
        if (pass == 1)
            clickLabel("stopClearButton");
    };
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    const QString stopped = FaceOf(f);
    EXPECT_EQ(stopped, c.stopped);
    EXPECT_FALSE(f.state().isCounting());
    EXPECT_EQ(LabelOf(f, "stopClearButton")->caption(), "CLEAR");
    EXPECT_TRUE(Shown(f, "stopClearButton"));
    EXPECT_FALSE(Shown(f, "startButton"));
    EXPECT_TRUE(Shown(f, "clockModeButton"));
    EXPECT_FALSE(Shown(f, "runningIndicator"));

    movePointer(AtTwips(10, 10));  // nothing to acknowledge, nothing visible changes
    EXPECT_EQ(FaceOf(f), stopped);
    EXPECT_EQ(fakes.sound.calls.size(), 1u);

    clickLabel("stopClearButton");
    EXPECT_EQ(FaceOf(f), "00 00 00");
    EXPECT_EQ(Length(f), "00:00");
    EXPECT_TRUE(Shown(f, "startButton"));
    EXPECT_FALSE(Shown(f, "stopClearButton"));
}

INSTANTIATE_TEST_SUITE_P(Runs, StopThenClearTest,
                         ::testing::Values(StopCase{"CountUp", false, "00 01 23"},
                                           StopCase{"Countdown", true, "04 58 77"}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(TimerTest, TheRunAfterStopAndClearReadsStopAndStops)
{
    ClockWindow &f = timerMode();
    pumpWith(10, [&](int pass) {
        if (pass == 1)
            clickLabel("stopClearButton");
    });
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    clickLabel("stopClearButton");  // CLEAR
    ASSERT_TRUE(Shown(f, "startButton"));
    faces.clear();
    pumpWith(10, [&](int pass) {
        if (pass == 1) {
            EXPECT_EQ(LabelOf(f, "stopClearButton")->caption(), "STOP");
            clickLabel("stopClearButton");
        }
        if (pass == 3 && f.state().isCounting()) {
            ADD_FAILURE() << "the run went on after a click on STOP";
            clickLabel("stopClearButton");
        }
    });
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    EXPECT_EQ(faces.size(), 2u);
    EXPECT_EQ(LabelOf(f, "stopClearButton")->caption(), "CLEAR");
    EXPECT_EQ(FaceOf(f), "00 00 01");  // stopped: the face keeps the last pass
}

// A label clicks only when the button comes up over it: pressed on it, moved off, released there.
struct ReleaseOffCase {
    const char *name;
    const char *label;  // its role
};

void PrintTo(const ReleaseOffCase &c, std::ostream *os) { *os << c.name; }

class ReleaseOffALabelTest : public TimerTest, public ::testing::WithParamInterface<ReleaseOffCase> {
protected:
    void pressThenReleaseAbove(const Label *label)
    {
        QWindow *shownOn = window().windowHandle();
        const QPoint on = label->geometry().topLeft() + QPoint(3, label->height() / 2);
        const QPoint off = label->geometry().topLeft() + QPoint(3, -4);  // the background above it
        QTest::mousePress(shownOn, Qt::LeftButton, {}, on);
        QTest::mouseMove(shownOn, off);
        QTest::mouseRelease(shownOn, Qt::LeftButton, {}, off);
    }
};

TEST_P(ReleaseOffALabelTest, DoesNotClick)
{
    ClockWindow &f = timerMode();
    const Label *label = LabelOf(f, GetParam().label);
    pumpWith(10, [&](int pass) {
        if (pass == 1) {
            pressThenReleaseAbove(label);
            EXPECT_TRUE(f.state().isCounting());
            EXPECT_EQ(LabelOf(f, "stopClearButton")->caption(), "STOP");
            EXPECT_EQ(LabelOf(f, "exitButton")->backColour(), kBlack);
            EXPECT_EQ(fakes.programEnd.ends, 0);
        }
        if (pass == 2)
            clickLabel("stopClearButton");  // pressed and released on it, STOP does click
    });
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    EXPECT_FALSE(f.state().isCounting());
    EXPECT_EQ(faces.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Labels, ReleaseOffALabelTest,
                         ::testing::Values(ReleaseOffCase{"Exit", "exitButton"},
                                           ReleaseOffCase{"Stop", "stopClearButton"}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(TimerTest, DoubleClickOnStopDoesNotAlsoClear)
{
    ClockWindow &f = timerMode();
    pumpWith(330, [&](int pass) {
        if (pass == 3)
            doubleClickLabel("stopClearButton");
    });
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    EXPECT_EQ(LabelOf(f, "stopClearButton")->caption(), "CLEAR");
    EXPECT_EQ(FaceOf(f), "00 00 99");
    EXPECT_FALSE(Shown(f, "startButton"));
}

TEST_F(TimerTest, StopKeyStartRunsTheSameCountdownAgain)
{
    ClockWindow &f = timerMode();
    dial(f, 0, 0, 3, 0);
    pumpWith(2000, [&](int pass) {
        if (pass == 2)
            clickLabel("stopClearButton");
    });
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    pressKey();
    EXPECT_TRUE(Shown(f, "startButton"));
    EXPECT_FALSE(Shown(f, "stopClearButton"));
    EXPECT_EQ(fakes.sound.calls.size(), 1u);  // no alarm to acknowledge
    faces.clear();
    pumpWith(10, [&](int) { clickLabel("stopClearButton"); });
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    EXPECT_EQ(faces[0], "00 30 00");
}

TEST_F(TimerTest, KeysAndMovesDuringARunChangeNothing)
{
    ClockWindow &f = timerMode();
    dial(f, 0, 1, 0, 0);
    pumpWith(10, [&](int pass) {
        if (pass == 2) {
            pressKey();
            movePointer(AtTwips(5, 5));
            EXPECT_TRUE(Shown(f, "runningIndicator"));
            EXPECT_TRUE(Shown(f, "stopClearButton"));
            EXPECT_FALSE(Shown(f, "startButton"));
            EXPECT_FALSE(Shown(f, "clockModeButton"));
            EXPECT_TRUE(f.state().isCounting());
        }
        if (pass == 4)
            clickLabel("stopClearButton");
    });
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    EXPECT_EQ(fakes.sound.calls.size(), 1u);
    EXPECT_EQ(faces.size(), 5u);
}

class AlarmTest : public TimerTest {
protected:
    ClockWindow &alarm(bool inTimerMode)
    {
        ClockWindow &f = window();
        if (inTimerMode) {
            clickLabel("timerModeButton");
        } else {
            // A length left from an earlier visit to timer mode, and START shown by a key.
            clickLabel("timerModeButton");
            dial(f, 0, 0, 0, 1);
            clickLabel("clockModeButton");
            pressKey();
        }
        if (inTimerMode)
            dial(f, 0, 0, 0, 1);
        pumpWith(400, nullptr);
        clickLabel("startButton");
        fakes.tickTimers.runUntilIdle();
        EXPECT_TRUE(Shown(f, "runningIndicator"));
        fakes.sound.calls.clear();
        return f;
    }
};

TEST_F(AlarmTest, MouseMoveInTimerModeAcknowledgesOnce)
{
    ClockWindow &f = alarm(true);
    movePointer(AtTwips(20, 20));
    EXPECT_EQ(fakes.sound.calls, (std::vector<fake::SoundCall>{{"end.wav", Repeat::Once, Wait::UntilEnd}}));
    EXPECT_FALSE(Shown(f, "runningIndicator"));
    EXPECT_TRUE(Shown(f, "clockModeButton"));
    EXPECT_TRUE(Shown(f, "startButton"));
    movePointer(AtTwips(21, 20));
    pressKey();
    EXPECT_EQ(fakes.sound.calls.size(), 1u);
}

// A play to its end holds the event loop, which flushes the window's requests only once it waits
// again: what the acknowledgement drew must be on its way to the screen before the sound starts.
TEST_F(AlarmTest, AnAcknowledgementPlayedToItsEndFlushesTheWindowFirst)
{
    alarm(true);
    const int flushesBefore = fakes.windowSystem.flushes;
    int flushesWhilePlaying = -1;
    fakes.sound.whilePlaying = [&] { flushesWhilePlaying = fakes.windowSystem.flushes; };
    pressKey();
    fakes.sound.whilePlaying = nullptr;
    ASSERT_EQ(fakes.sound.calls, (std::vector<fake::SoundCall>{{"end.wav", Repeat::Once, Wait::UntilEnd}}));
    EXPECT_GT(flushesWhilePlaying, flushesBefore) << "the sound played before the window was flushed";
}

TEST_F(AlarmTest, InClockModeOnlyAKeyAcknowledges)
{
    ClockWindow &f = alarm(false);
    movePointer(AtTwips(20, 20));
    EXPECT_TRUE(fakes.sound.calls.empty());
    EXPECT_TRUE(Shown(f, "runningIndicator"));
    pressKey();
    EXPECT_EQ(fakes.sound.calls, (std::vector<fake::SoundCall>{{"end.wav", Repeat::Once, Wait::UntilEnd}}));
    EXPECT_FALSE(Shown(f, "runningIndicator"));
    EXPECT_TRUE(Shown(f, "clockModeButton"));
    EXPECT_TRUE(Shown(f, "startButton"));
    EXPECT_FALSE(Shown(f, "stopClearButton"));
}

// A mode label clicked in the alarm state ends the alarm as a key does, with one last play of
// end.wav that does not hold the window, so the new mode shows at once. CL is hidden while the
// alarm rings: in clock mode, where a move does not end the alarm, a click where it was is a press
// on the face, and the alarm goes on.
struct ModeLabelCase {
    const char *name;
    const char *label;  // its role
    bool timerModeBefore;
    bool endsTheAlarm;
    bool timerModeAfter;
};

void PrintTo(const ModeLabelCase &c, std::ostream *os) { *os << c.name; }

class ModeLabelInTheAlarmTest : public AlarmTest, public ::testing::WithParamInterface<ModeLabelCase> {};

TEST_P(ModeLabelInTheAlarmTest, EndsTheAlarmWithOneLastPlayWhereShown)
{
    const ModeLabelCase &c = GetParam();
    ClockWindow &f = alarm(c.timerModeBefore);
    EXPECT_EQ(Shown(f, c.label), c.endsTheAlarm);
    clickLabel(c.label);
    if (!c.endsTheAlarm) {
        EXPECT_TRUE(fakes.sound.calls.empty()) << "the hidden label was clicked";
        EXPECT_EQ(f.state().run(), ClockModel::Run::Ringing);
        return;
    }
    EXPECT_EQ(fakes.sound.calls, (std::vector<fake::SoundCall>{{"end.wav", Repeat::Once, Wait::No}}));
    EXPECT_FALSE(Shown(f, "runningIndicator"));
    EXPECT_TRUE(Shown(f, "clockModeButton"));
    EXPECT_EQ((f.state().mode() == ClockModel::Mode::Timer), c.timerModeAfter);
    pressKey();
    movePointer(AtTwips(20, 20));
    EXPECT_EQ(fakes.sound.calls.size(), 1u) << "the alarm was not over";
}

INSTANTIATE_TEST_SUITE_P(Labels, ModeLabelInTheAlarmTest,
                         ::testing::Values(ModeLabelCase{"TM", "timerModeButton", true, true, true},
                                           ModeLabelCase{"CLHidden", "clockModeButton", false, false, false}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(TimerTest, ExitDuringARunEnds)
{
    timerMode();
    pumpWith(10, [&](int pass) {
        if (pass == 1)
            clickLabel("exitButton");
        if (pass == 2)
            clickLabel("stopClearButton");  // the fake end only records, so stop the run by hand
    });
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    EXPECT_EQ(fakes.programEnd.ends, 1);
}

// A suspend stops the event loop but not the tick counter (it counts suspended time too): a
// countdown whose end fell inside the suspend rings at the first wake after the resume.
TEST_F(TimerTest, ACountdownThatEndedDuringASuspendRingsRightAfterTheResume)
{
    ClockWindow &f = timerMode();
    dial(f, 0, 0, 0, 5);
    int64_t resumedAt = 0, rangAt = 0;
    size_t soundsBeforeTheResume = 0;
    fakes.tickTimers.onWake = [&](int pass) {
        if (pass == 3) {  // the lid closes for ten minutes
            fakes.tickCounter.tick += 10 * 60 * 1000;
            resumedAt = fakes.tickCounter.tick;
            soundsBeforeTheResume = fakes.sound.calls.size();
        } else if (f.state().run() == ClockModel::Run::Ringing && !rangAt) {
            rangAt = fakes.tickCounter.tick;
        } else {
            fakes.tickCounter.tick += 10;
        }
    };
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    ASSERT_EQ(f.state().run(), ClockModel::Run::Ringing) << "no alarm after the resume";
    EXPECT_LE(rangAt - resumedAt, 20) << "rang " << rangAt - resumedAt << " ms after the resume";
    EXPECT_EQ(FaceOf(f), "00 00 00");
    ASSERT_EQ(fakes.sound.calls.size(), soundsBeforeTheResume + 1);
    EXPECT_EQ(fakes.sound.calls.back(), (fake::SoundCall{"end.wav", Repeat::Loop, Wait::No}));
}

// The real tick timers on the real tick counter, each wake counted: a run wakes once per change of
// its face, never in a busy loop.
class CountedTickTimers final : public platform::TickTimers {
public:
    // The callback runs after each wake's own work, so it sees the face that wake has drawn.
    explicit CountedTickTimers(std::function<void()> afterWake) : counted(std::move(afterWake)) {}
    std::unique_ptr<platform::TickTimer> make(std::function<void()> onFire) override
    {
        // Wraps the window's callback with the counting and passes it to a real timer. The timer
        // keeps a pointer to this object, so this object has to outlive every timer it makes.
        return real->make([this, onFire = std::move(onFire)] {
            ++wakes;
            onFire();
            counted();
        });
    }
    int wakes = 0;

private:
    std::unique_ptr<platform::TickTimers> real{platform::makeReal<platform::TickTimers>()};
    std::function<void()> counted;
};

TEST_F(TimerTest, ARealRunWakesOncePerFaceChange)
{
    int changes = 0;
    QString lastFace;
    CountedTickTimers timers([&] {
        const QString face = FaceOf(window());
        changes += face != lastFace;
        lastFace = face;
    });
    std::unique_ptr<platform::TickCounter> ticks(platform::makeReal<platform::TickCounter>());
    platform::Services real;
    real.tickTimers = &timers;
    real.tickCounter = ticks.get();
    platform::install(real);
    closeWindow();  // made again on the real timers

    timerMode();
    clickLabel("startButton");
    QTest::qWait(2000);
    clickLabel("stopClearButton");
    EXPECT_GE(changes, 100) << "the run hardly ran: " << timers.wakes << " wakes";
    EXPECT_LE(timers.wakes, changes * 6 / 5 + 10) << changes << " face changes";
    closeWindow();  // before the timers go
}
