// What a run-out tells the notifier and the window manager, and how each end of the alarm takes it
// back; on fake ticks and a scripted pump, with a recording notifier and window system.
#include "clock_window_fixture.h"

#include "assets/pictures.h"

#include <QTest>

using platform::Repeat;
using platform::Wait;

namespace {

using Call = fake::Notifier::Call;

class AlarmNoticeTest : public ClockWindowTest {
public:
    using ClockWindowTest::fakes;

    // Timer mode with the length mm:ss dialled on the four digits.
    ClockWindow &dialled(int mm, int ss)
    {
        ClockWindow &f = window();
        clickLabel("timerModeButton");
        for (int n = 0; n < mm / 10; ++n)
            pressSlot("firstPairTens", Qt::LeftButton);
        for (int n = 0; n < mm % 10; ++n)
            pressSlot("firstPairOnes", Qt::LeftButton);
        for (int n = 0; n < ss / 10; ++n)
            pressSlot("secondPairTens", Qt::LeftButton);
        for (int n = 0; n < ss % 10; ++n)
            pressSlot("secondPairOnes", Qt::LeftButton);
        return f;
    }

    // START, each pass `stepMs` later, until the run ends; `atPass` may act inside the pump.
    void run(ClockWindow &, int64_t stepMs, std::function<void(int)> atPass = nullptr)
    {
        fakes.tickTimers.passes = 0;
        fakes.tickTimers.onWake = [this, stepMs, atPass](int pass) {
            soundsAt.push_back(fakes.sound.calls.size());
            startsAt.push_back(starts().size());
            if (atPass)
                atPass(pass);
            fakes.tickCounter.tick += stepMs;
        };
        clickLabel("startButton");
        fakes.tickTimers.runUntilIdle();
    }

    // A countdown of 00:01 run out while the window is active, or while another window is.
    ClockWindow &ranOut(bool active)
    {
        ClockWindow &f = dialled(0, 1);
        QWidget *focus = &f;
        if (!active) {
            other.show();
            focus = &other;
        }
        focus->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(focus));
        run(f, 100);
        EXPECT_TRUE(Shown(f, "runningIndicator") && !f.state().isCounting()) << "not in the alarm state";
        return f;
    }

    std::vector<Call> starts() const
    {
        std::vector<Call> out;
        std::copy_if(fakes.notifier.calls.begin(), fakes.notifier.calls.end(), std::back_inserter(out),
                     [](const Call &c) { return c.started; });
        return out;
    }

    std::vector<size_t> soundsAt, startsAt;  // the numbers of calls, as each pass of the pump saw them
    QWidget other;                           // a window to hold the focus
};

struct Countdown {
    const char *name;
    int mm, ss;
    const char *text;
};

void PrintTo(const Countdown &c, std::ostream *os) { *os << c.name; }

class RunOutLength : public AlarmNoticeTest, public ::testing::WithParamInterface<Countdown> {};

}  // namespace

TEST_P(RunOutLength, NotifiesOnceWithTheLengthSetAtStartOnTheAlarmsPass)
{
    ClockWindow &f = dialled(GetParam().mm, GetParam().ss);
    run(f, 1000);
    ASSERT_FALSE(f.state().isCounting());
    EXPECT_EQ(starts(), (std::vector<Call>{{true, GetParam().text}}));
    EXPECT_EQ(fakes.notifier.icon, assets::IconPicture());
    // Both come between the last two pumps: the pass that runs out.
    ASSERT_GE(soundsAt.size(), 2u);
    EXPECT_EQ(soundsAt[soundsAt.size() - 2], 1u) << "start.wav only, the pass before";
    EXPECT_EQ(soundsAt.back(), 2u);
    EXPECT_EQ(startsAt[startsAt.size() - 2], 0u);
    EXPECT_EQ(startsAt.back(), 1u);
    EXPECT_EQ(fakes.sound.calls.back(), (fake::SoundCall{"end.wav", Repeat::Loop, Wait::No}));
    EXPECT_EQ(Length(f), "00:00") << "the run-out zeroes the length after the notice has it";
}

INSTANTIATE_TEST_SUITE_P(Lengths, RunOutLength,
                         ::testing::Values(Countdown{"OneSecond", 0, 1, "00:01"},
                                           Countdown{"Longest", 59, 59, "59:59"},
                                           Countdown{"TenMinutesFive", 10, 5, "10:05"}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(AlarmNoticeTest, RunsThatDoNotRunOutNotifyNothing)
{
    ClockWindow &f = dialled(0, 5);
    run(f, 100, [&](int pass) {
        if (pass == 3)
            clickLabel("stopClearButton");  // STOP
    });
    pressKey();
    clickLabel("stopClearButton");
    clickLabel("timerModeButton");
    run(f, 100, [&](int pass) {
        if (pass == 3)
            clickLabel("stopClearButton");  // a count-up, stopped
    });
    EXPECT_TRUE(starts().empty());
    EXPECT_TRUE(fakes.windowSystem.attentionCalls.empty());
}

TEST_F(AlarmNoticeTest, OnlyAnInactiveWindowAsksForAttention)
{
    ranOut(true);
    EXPECT_TRUE(fakes.windowSystem.attentionCalls.empty()) << "asked while active";
    pressKey();
    EXPECT_TRUE(fakes.windowSystem.attentionCalls.empty()) << "withdrew what it never asked for";
}

namespace {

// One way out of the alarm state.
struct Way {
    const char *name;
    std::function<void(AlarmNoticeTest &, ClockWindow &)> end;
    bool acknowledges;  // as a key does: the last end.wav, the running indicator gone, CL and START back
};

void PrintTo(const Way &w, std::ostream *os) { *os << w.name; }

class AlarmEnd : public AlarmNoticeTest, public ::testing::WithParamInterface<Way> {};

}  // namespace

TEST_P(AlarmEnd, WithdrawsTheNotificationAndTheRequestForAttention)
{
    ClockWindow &f = ranOut(false);
    ASSERT_EQ(fakes.windowSystem.attentionCalls, std::vector<bool>{true});
    ASSERT_TRUE(fakes.notifier.acknowledge);
    fakes.notifier.calls.clear();
    fakes.sound.calls.clear();

    GetParam().end(*this, f);
    ASSERT_FALSE(fakes.notifier.calls.empty());
    EXPECT_EQ(fakes.notifier.calls.front(), (Call{false, {}})) << "the notice did not end first";
    EXPECT_EQ(fakes.windowSystem.attentionCalls, (std::vector<bool>{true, false}));
    if (GetParam().acknowledges) {
        EXPECT_EQ(fakes.sound.calls,
                  (std::vector<fake::SoundCall>{{"end.wav", Repeat::Once, Wait::UntilEnd}}));
        EXPECT_FALSE(Shown(f, "runningIndicator"));
        EXPECT_TRUE(Shown(f, "clockModeButton"));
        EXPECT_TRUE(Shown(f, "startButton"));
        EXPECT_FALSE(Shown(f, "stopClearButton"));
    }
    // Nothing is left to withdraw: later keys and moves send nothing more.
    movePointer(AtTwips(31, 30));
    pressKey();
    EXPECT_EQ(fakes.windowSystem.attentionCalls.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AlarmEnd,
    ::testing::Values(Way{"Key", [](AlarmNoticeTest &test, ClockWindow &) { test.pressKey(); }, true},
                      Way{"MouseMove",
                          [](AlarmNoticeTest &test, ClockWindow &) { test.movePointer(AtTwips(30, 30)); },
                          true},
                      Way{"NotificationAction",
                          [](AlarmNoticeTest &test, ClockWindow &) { test.fakes.notifier.acknowledge(); },
                          true},
                      Way{"StartAgain",
                          [](AlarmNoticeTest &test, ClockWindow &f) {
                              test.run(f, 10, [&test](int pass) {
                                  if (pass == 2)
                                      test.clickLabel("stopClearButton");
                              });
                          },
                          false}),
    [](const auto &row) { return std::string(row.param.name); });
