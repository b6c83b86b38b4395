// What a run-out tells the notifier and the window manager, and how each end of the alarm takes it
// back; on fake ticks and a scripted pump, with a recording notifier and window system.
#include "form1_fixture.h"

#include "assets/pictures.h"

#include <QTest>

using platform::SND_ASYNC;
using platform::SND_LOOP;
using platform::SND_SYNC;

namespace {

using Call = fake::Notifier::Call;

class AlarmNoticeTest : public Form1Test {
public:
    using Form1Test::fakes;

    // Timer mode with the length mm:ss dialled on the four digits.
    Form1 &dialled(int mm, int ss)
    {
        Form1 &f = form();
        f.Label5_Click();
        for (int n = 0; n < mm / 10; ++n)
            f.Picture1_MouseDown(1, 0, 0, 0);
        for (int n = 0; n < mm % 10; ++n)
            f.Picture2_MouseDown(1, 0, 0, 0);
        for (int n = 0; n < ss / 10; ++n)
            f.Picture4_MouseDown(1, 0, 0, 0);
        for (int n = 0; n < ss % 10; ++n)
            f.Picture5_MouseDown(1, 0, 0, 0);
        return f;
    }

    // START, each pass `stepMs` later, until the run ends; `atPass` may act inside the pump.
    void run(Form1 &f, int64_t stepMs, std::function<void(int)> atPass = nullptr)
    {
        fakes.pump.passes = 0;
        fakes.pump.onPump = [this, stepMs, atPass](int pass) {
            soundsAt.push_back(fakes.sound.calls.size());
            startsAt.push_back(starts().size());
            if (atPass)
                atPass(pass);
            fakes.ticks.now += stepMs;
        };
        f.Label6_Click();
    }

    // A countdown of 00:01 run out while the window is active, or while another window is.
    Form1 &ranOut(bool active)
    {
        Form1 &f = dialled(0, 1);
        QWidget *focus = &f;
        if (!active) {
            other.show();
            focus = &other;
        }
        focus->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(focus));
        run(f, 100);
        EXPECT_TRUE(f.Picture6->Visible() && !f.Running) << "not in the alarm state";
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
    Form1 &f = dialled(GetParam().mm, GetParam().ss);
    run(f, 1000);
    ASSERT_FALSE(f.Running);
    EXPECT_EQ(starts(), (std::vector<Call>{{true, GetParam().text}}));
    EXPECT_EQ(fakes.notifier.icon, assets::IconPicture());
    // Both come between the last two pumps: the pass that runs out.
    ASSERT_GE(soundsAt.size(), 2u);
    EXPECT_EQ(soundsAt[soundsAt.size() - 2], 1u) << "start.wav only, the pass before";
    EXPECT_EQ(soundsAt.back(), 2u);
    EXPECT_EQ(startsAt[startsAt.size() - 2], 0u);
    EXPECT_EQ(startsAt.back(), 1u);
    EXPECT_EQ(fakes.sound.calls.back(), (fake::SoundCall{"end.wav", SND_ASYNC | SND_LOOP}));
    EXPECT_EQ(Length(f), "00:00") << "the run-out zeroes the length after the notice has it";
}

INSTANTIATE_TEST_SUITE_P(Lengths, RunOutLength,
                         ::testing::Values(Countdown{"OneSecond", 0, 1, "00:01"},
                                           Countdown{"Longest", 59, 59, "59:59"},
                                           Countdown{"TenMinutesFive", 10, 5, "10:05"}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(AlarmNoticeTest, RunsThatDoNotRunOutNotifyNothing)
{
    Form1 &f = dialled(0, 5);
    run(f, 100, [&](int pass) {
        if (pass == 3)
            f.Label7_Click();  // STOP
    });
    f.Form_KeyDown(Qt::Key_A, 0);
    f.Label7_Click();
    f.Label5_Click();
    run(f, 100, [&](int pass) {
        if (pass == 3)
            f.Label7_Click();  // a count-up, stopped
    });
    EXPECT_TRUE(starts().empty());
    EXPECT_TRUE(fakes.windowSystem.attentionCalls.empty());
}

TEST_F(AlarmNoticeTest, OnlyAnInactiveWindowAsksForAttention)
{
    ranOut(true);
    EXPECT_TRUE(fakes.windowSystem.attentionCalls.empty()) << "asked while active";
    form().Form_KeyDown(Qt::Key_A, 0);
    EXPECT_TRUE(fakes.windowSystem.attentionCalls.empty()) << "withdrew what it never asked for";
}

namespace {

// One way out of the alarm state.
struct Way {
    const char *name;
    std::function<void(AlarmNoticeTest &, Form1 &)> end;
    bool acknowledges;  // as a key does: the last end.wav, the running indicator gone, CL and START back
};

void PrintTo(const Way &w, std::ostream *os) { *os << w.name; }

class AlarmEnd : public AlarmNoticeTest, public ::testing::WithParamInterface<Way> {};

}  // namespace

TEST_P(AlarmEnd, WithdrawsTheNotificationAndTheRequestForAttention)
{
    Form1 &f = ranOut(false);
    ASSERT_EQ(fakes.windowSystem.attentionCalls, std::vector<bool>{true});
    ASSERT_TRUE(fakes.notifier.acknowledge);
    fakes.notifier.calls.clear();
    fakes.sound.calls.clear();

    GetParam().end(*this, f);
    ASSERT_FALSE(fakes.notifier.calls.empty());
    EXPECT_EQ(fakes.notifier.calls.front(), (Call{false, {}})) << "the notice did not end first";
    EXPECT_EQ(fakes.windowSystem.attentionCalls, (std::vector<bool>{true, false}));
    if (GetParam().acknowledges) {
        EXPECT_EQ(fakes.sound.calls, (std::vector<fake::SoundCall>{{"end.wav", SND_SYNC}}));
        EXPECT_FALSE(f.Picture6->Visible());
        EXPECT_TRUE(f.Label4->Visible());
        EXPECT_TRUE(f.Label6->Visible());
        EXPECT_FALSE(f.Label7->Visible());
    }
    // Nothing is left to withdraw: later keys and moves send nothing more.
    f.Form_MouseMove(0, 0, 31, 30);
    f.Form_KeyDown(Qt::Key_A, 0);
    EXPECT_EQ(fakes.windowSystem.attentionCalls.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AlarmEnd,
    ::testing::Values(Way{"Key", [](AlarmNoticeTest &, Form1 &f) { f.Form_KeyDown(Qt::Key_Space, 0); }, true},
                      Way{"MouseMove", [](AlarmNoticeTest &, Form1 &f) { f.Form_MouseMove(0, 0, 30, 30); },
                          true},
                      Way{"NotificationAction",
                          [](AlarmNoticeTest &test, Form1 &) { test.fakes.notifier.acknowledge(); }, true},
                      Way{"StartAgain",
                          [](AlarmNoticeTest &test, Form1 &f) {
                              test.run(f, 10, [&f](int pass) {
                                  if (pass == 2)
                                      f.Label7_Click();
                              });
                          },
                          false}),
    [](const auto &row) { return std::string(row.param.name); });
