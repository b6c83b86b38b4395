// Mode switch, preset editor, run loop, stop, clear and alarm on fake ticks and a scripted pump.
#include "form1_fixture.h"
#include "timer/face_values.h"

#include <QTest>

using platform::SND_ASYNC;
using platform::SND_LOOP;
using platform::SND_SYNC;

// The three values are minutes, seconds and hundredths. Minutes wrap at 60, so one hour reads as
// zero and 3660000 ms as one minute.
TEST(FaceValuesTest, TruncatesAndRoundsHundredthsHalfToEven)
{
    struct Case {
        int64_t t;
        FaceValues face;
    };
    // 15 ms is 1.5 hundredths and 25 ms is 2.5; both go to the even 2. From 995 to 999 ms rounding
    // would give 100, so the face stays at 99. Below zero there is no such limit: -995 gives -100.
    // Thirty days are 2592000000 ms, more than 32 bits signed can hold, hence the int64_t first
    // factor; the 61234 ms left over read as 1 min 1 s 23.
    const Case cases[] = {
        {5, {0, 0, 0}},          {15, {0, 0, 2}},         {25, {0, 0, 2}},         {985, {0, 0, 98}},
        {994, {0, 0, 99}},       {995, {0, 0, 99}},       {996, {0, 0, 99}},       {997, {0, 0, 99}},
        {998, {0, 0, 99}},       {999, {0, 0, 99}},       {45000, {0, 45, 0}},     {3599000, {59, 59, 0}},
        {3599999, {59, 59, 99}}, {3600000, {0, 0, 0}},    {3660000, {1, 0, 0}},    {-1, {0, 0, 0}},
        {-5, {0, 0, 0}},         {-15, {0, 0, -2}},       {-995, {0, 0, -100}},    {-1000, {0, -1, 0}},
        // far beyond 24.8 days of ticks: still exact
        {int64_t(30) * 24 * 3600 * 1000 + 61234, {1, 1, 23}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FaceValuesOf(c.t), c.face) << c.t;
}

class TimerTest : public Form1Test {
protected:
    // Enters timer mode through the visible window; a test that needs a certain clock time must
    // set it before this call.
    Form1 &timerMode()
    {
        Form1 &f = form();
        f.Label5_Click();
        return f;
    }
    // Each press of button 1 adds one to a digit, so the counts equal the digits just when the
    // length starts at 00:00, as it does after Label5_Click. For example 1, 2, 3, 4 dials 12:34.
    void dial(Form1 &f, int minTens, int minOnes, int secTens, int secOnes)
    {
        for (int i = 0; i < minTens; ++i)
            f.Picture1_MouseDown(1, 0, 0, 0);
        for (int i = 0; i < minOnes; ++i)
            f.Picture2_MouseDown(1, 0, 0, 0);
        for (int i = 0; i < secTens; ++i)
            f.Picture4_MouseDown(1, 0, 0, 0);
        for (int i = 0; i < secOnes; ++i)
            f.Picture5_MouseDown(1, 0, 0, 0);
    }
    // Each pass of the run loop advances the ticks by stepMs; `atPass` may act inside the pump.
    void pumpWith(int64_t stepMs, std::function<void(int)> atPass)
    {
        // Pass numbers start at 0 again for each run, which the callbacks rely on.
        fakes.pump.passes = 0;
        // The callback outlives this function, so it holds copies of stepMs and atPass.
        fakes.pump.onPump = [this, stepMs, atPass](int pass) {
            // The face is taken before the ticks move on, so faces[n] shows the time n * stepMs
            // after the start.
            faces.push_back(Face(Form1::Instance()));
            if (atPass)
                atPass(pass);
            fakes.ticks.now += stepMs;
        };
    }
    std::vector<QString> faces;  // the face as each pump saw it
};

TEST_F(TimerTest, PresetPressesStepOneDigitAndWrap)
{
    struct Case {
        PictureBox *Form1::*slot;
        int button;
        int presses;
        const char *length;
    };
    // Button 2 steps down and the others tried here (1, 4 and 8) step up. Tens wrap after 5 and
    // ones after 9: one step down from 0 gives 5 or 9, and two steps down on the tens of seconds
    // give 4.
    const Case cases[] = {
        {&Form1::Picture1, 1, 1, "10:00"}, {&Form1::Picture1, 1, 6, "00:00"}, {&Form1::Picture1, 2, 1, "50:00"},
        {&Form1::Picture1, 4, 2, "20:00"}, {&Form1::Picture2, 1, 10, "00:00"}, {&Form1::Picture2, 2, 1, "09:00"},
        {&Form1::Picture2, 8, 3, "03:00"}, {&Form1::Picture4, 2, 2, "00:40"}, {&Form1::Picture4, 1, 6, "00:00"},
        {&Form1::Picture5, 2, 1, "00:09"}, {&Form1::Picture5, 1, 9, "00:09"}, {&Form1::Picture5, 1, 10, "00:00"},
    };
    for (const Case &c : cases) {
        // Entering timer mode again sets the length back to 00:00, so no case inherits digits from
        // the one before.
        Form1 &f = timerMode();
        PictureBox *slot = f.*c.slot;
        for (int i = 0; i < c.presses; ++i) {
            if (slot == f.Picture1)
                f.Picture1_MouseDown(c.button, 0, 0, 0);
            else if (slot == f.Picture2)
                f.Picture2_MouseDown(c.button, 0, 0, 0);
            else if (slot == f.Picture4)
                f.Picture4_MouseDown(c.button, 0, 0, 0);
            else
                f.Picture5_MouseDown(c.button, 0, 0, 0);
        }
        EXPECT_EQ(Length(f), c.length) << "button " << c.button << " x" << c.presses;
        // The face must follow the length: "50:00" becomes "5000" and is expected as "50 00 00".
        const QString shown = QString(c.length).remove(':');
        EXPECT_EQ(Face(f), shown.left(2) + " " + shown.mid(2) + " 00");
    }
}

TEST_F(TimerTest, RealPressesThroughTheWindow)
{
    Form1 &f = timerMode();
    pressSlot(f.Picture1, Qt::LeftButton);
    pressSlot(f.Picture2, Qt::LeftButton);
    pressSlot(f.Picture4, Qt::LeftButton);
    pressSlot(f.Picture5, Qt::LeftButton);
    EXPECT_EQ(Length(f), "11:11");
    EXPECT_EQ(Face(f), "11 11 00");
    // Two steps down from 1 go through 0 to 5, and the middle button steps up from 1 to 2.
    pressSlot(f.Picture1, Qt::RightButton);
    pressSlot(f.Picture1, Qt::RightButton);
    pressSlot(f.Picture5, Qt::MiddleButton);
    EXPECT_EQ(Length(f), "51:12");
    // Every press of a quick double click counts.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The wait keeps the earlier presses from pairing with these. A double click holds two
    // presses, so the digit goes from 1 to 3.
    doubleClickSlot(f.Picture2, Qt::LeftButton);
    EXPECT_EQ(Length(f), "53:12");
}

TEST_F(TimerTest, PressesOutsideTheEditorChangeNothing)
{
    Form1 &f = form();
    const QString clockFace = Face(f);
    f.Picture1_MouseDown(1, 0, 0, 0);
    f.Picture5_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(Face(f), clockFace);
    EXPECT_EQ(Length(f), "00:00");
    // Length() prints an empty digit as 0 as well, so emptiness needs its own check.
    EXPECT_TRUE(f.PresetMin[0].IsEmpty());

    f.Label5_Click();
    // Dials nothing, so the length stays zero and the run counts up.
    dial(f, 0, 0, 0, 0);
    pumpWith(10, [&](int pass) {
        if (pass == 2) {
            f.Picture2_MouseDown(1, 0, 0, 0);
            f.Picture4_MouseDown(2, 0, 0, 0);
            EXPECT_EQ(Length(f), "00:00");
            // A run that counts up does not end by itself; without this click Label6_Click below
            // would not return.
            f.Label7_Click();
        }
    });
    f.Label6_Click();
    // The last face was recorded before the two presses, so equality shows that neither they nor
    // the stop redrew a digit.
    EXPECT_EQ(Face(f), faces.back());
}

TEST_F(TimerTest, TimerModeDuringARunChangesNothing)
{
    Form1 &f = timerMode();
    dial(f, 0, 1, 0, 0);
    // The click on Label5 has to come from inside the pump, because Label6_Click holds control
    // until the run ends.
    pumpWith(10, [&](int pass) {
        if (pass == 3) {
            const QString face = Face(f);
            f.Label5_Click();
            EXPECT_EQ(Face(f), face);
            EXPECT_EQ(Length(f), "01:00");
            EXPECT_TRUE(f.Picture6->Visible());
            EXPECT_FALSE(f.Timer1->Enabled());
            f.Label7_Click();
        }
    });
    f.Label6_Click();
    // The stop took the usual path, so the mode click did not disturb the run's own state.
    EXPECT_EQ(f.Label7->Caption(), "CLEAR");
}

TEST_F(TimerTest, TimerModeTwiceStartsAfresh)
{
    // Set before the form loads, so that a face of zeros cannot be mistaken for the clock.
    fakes.time.now = {9, 41, 7};
    Form1 &f = timerMode();
    EXPECT_EQ(Face(f), "00 00 00");
    EXPECT_EQ(f.Label1->Caption(), QString::fromUtf8("計測機"));
    EXPECT_FALSE(f.Picture9->Visible());
    EXPECT_FALSE(f.Picture10->Visible());
    EXPECT_FALSE(f.Timer1->Enabled());
    EXPECT_EQ(f.Label5->BackColor(), 0x000000FFu);
    EXPECT_EQ(f.Label4->ForeColor(), 0x000080FFu);
    // Leaves a length and a stopped run behind, so the second click on Label5 has something to
    // reset.
    dial(f, 1, 2, 3, 4);
    pumpWith(10, [&](int pass) {
        if (pass == 1)
            f.Label7_Click();
    });
    f.Label6_Click();  // stopped: "CLEAR" stays shown
    f.Label5_Click();
    EXPECT_EQ(Face(f), "00 00 00");
    EXPECT_EQ(Length(f), "00:00");
    EXPECT_TRUE(f.Label6->Visible());
    // The stop left Label7 shown, and entering timer mode brings Label6 back without hiding it, so
    // both are visible here.
    EXPECT_TRUE(f.Label7->Visible());
    EXPECT_EQ(f.Label7->Caption(), "CLEAR");
}

TEST_F(TimerTest, ClockModeShowsTheTimeAtOnceAndKeepsTheLength)
{
    fakes.time.now = {15, 4, 33};
    Form1 &f = timerMode();
    dial(f, 2, 0, 3, 0);
    // Taken in timer mode, to compare with the wider caption of clock mode.
    const int narrowCaption = f.Label1->width();
    f.Label4_Click();
    // No tick has been fired yet; the mode switch itself draws the time.
    EXPECT_EQ(Face(f), "15 04 33");
    EXPECT_EQ(Length(f), "20:30");
    EXPECT_GT(f.Label1->width(), narrowCaption);
    EXPECT_EQ(f.Label1->Caption(), QString::fromUtf8("現在時刻"));
    EXPECT_FALSE(f.Picture10->Visible());  // back only with the next clock tick
    EXPECT_TRUE(f.Timer1->Enabled());
    EXPECT_FALSE(f.Label6->Visible());
    EXPECT_FALSE(f.Label7->Visible());
    EXPECT_FALSE(f.Picture6->Visible());
    // Fires the clock tick by hand, without waiting for the real timer.
    f.Timer1_Timer();
    EXPECT_TRUE(f.Picture10->Visible());
    EXPECT_EQ(f.Label4->BackColor(), 0x000000FFu);
    EXPECT_EQ(f.Label5->BackColor(), 0u);
}

TEST_F(TimerTest, CountUpRunsPastTheHour)
{
    Form1 &f = timerMode();
    // The step is 0 because the callback sets the ticks itself, measured from BaseTick.
    pumpWith(0, [&](int pass) {
        // A time set in one pass is drawn for the next, so at[n] shows up in faces[n + 1]. 3660005
        // ms is half a hundredth past the minute and rounds to 00. The last value goes back in
        // time: the face depends on the ticks alone, not on what it showed before.
        const int64_t at[] = {10, 3599990, 3600000, 3660000 + 5, 45123};
        if (pass < 5)
            fakes.ticks.now = f.BaseTick + at[pass];
        else
            f.Label7_Click();
    });
    f.Label6_Click();
    ASSERT_GE(faces.size(), 6u);
    EXPECT_EQ(faces[0], "00 00 00");
    EXPECT_EQ(faces[1], "00 00 01");
    EXPECT_EQ(faces[2], "59 59 99");
    EXPECT_EQ(faces[3], "00 00 00");
    EXPECT_EQ(faces[4], "01 00 00");
    EXPECT_EQ(faces[5], "00 45 12");
    // The run passes a full hour without an end sound, since there is no length to run out.
    EXPECT_EQ(fakes.sound.calls, (std::vector<fake::SoundCall>{{"start.wav", SND_ASYNC}}));
}

TEST_F(TimerTest, CountdownStartsFromItsFullLength)
{
    const std::pair<std::array<int, 4>, const char *> cases[] = {{{0, 0, 4, 5}, "00 45 00"},
                                                                 {{5, 9, 5, 9}, "59 59 00"},
                                                                 {{0, 1, 0, 0}, "01 00 00"}};
    for (const auto &[digits, first] : cases) {
        // Each case gets its own ticks, pump and sound, so the ticks moved by one case do not
        // reach the next.
        fake::Platform fresh;
        faces.clear();
        Form1 &f = Form1::Instance();
        f.Label5_Click();
        dial(f, digits[0], digits[1], digits[2], digits[3]);
        fresh.pump.onPump = [&](int pass) {
            faces.push_back(Face(f));
            // Long enough to change the seconds, so the second face must differ from the first.
            if (pass == 0)
                fresh.ticks.now += 1500;
            else
                f.Label7_Click();
        };
        f.Label6_Click();
        ASSERT_EQ(faces.size(), 2u);
        EXPECT_EQ(faces[0], first);
        EXPECT_NE(faces[1], first);
        EXPECT_EQ(Face(f), faces[1]);  // stopped: the face keeps the last pass
    }
}

// The pump sleeps until the moment the run asks for, as the real one does; each reading must be
// drawn once, none skipped (".00" included), within 2 ms of the moment it became the time to
// show, and a countdown's alarm pass must come within 2 ms of the end tick.
struct PacedRun {
    const char *name;
    int lengthSeconds; // 0 counts up
    // The cases vary the last digits, so pacing that works just on round ticks would show up as
    // late or missing readings.
    int64_t startTick;
};

class PacedRunTest : public TimerTest, public ::testing::WithParamInterface<PacedRun> {};

namespace {
// Hundredths on a timer face "MM SS hh", or -1.
int FaceHundredths(const QString &face)
{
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
    const int64_t second = reading / 100 * 1000;
    // Counting up, reading 2 is due at 15 ms, but reading 100 at 1000 ms and not 995, since the
    // second must be complete. Counting down, the result is time left: reading 150 is due with
    // 1505 ms to go.
    return countUp ? std::max<int64_t>(10 * reading - 5, second)
                   : std::min<int64_t>(10 * reading + 5, second + 999);
}
} // namespace

TEST_P(PacedRunTest, EachReadingIsDrawnOnceAndOnTime)
{
    const PacedRun c = GetParam();
    const bool countUp = c.lengthSeconds == 0;
    Form1 &f = timerMode();
    // The whole length goes into the last digit, so it must stay below 10; a length of 0 presses
    // nothing and leaves a count-up.
    dial(f, 0, 0, 0, c.lengthSeconds);
    fakes.ticks.now = c.startTick;
    fakes.pump.followWakes = true;
    std::vector<std::pair<int64_t, QString>> passes; // tick and face as each pump saw them
    fakes.pump.onPump = [&](int) {
        passes.emplace_back(fakes.ticks.now, Face(f));
        // Stops a little past one second, so that the step from 99 to 100 is part of the run.
        if (countUp && fakes.ticks.now - f.BaseTick >= 1030)
            f.Label7_Click();
    };
    f.Label6_Click();
    ASSERT_FALSE(passes.empty());

    // A countdown's last pass is the one that runs out; it draws no new reading.
    size_t drawing = passes.size();
    if (!countUp) {
        const int64_t runOut = passes.back().first;
        // In a countdown BaseTick is the end tick, so this difference is how far past the end the
        // last pass came.
        EXPECT_GE(runOut - f.BaseTick, 1) << "the alarm came before the end";
        EXPECT_LE(runOut - f.BaseTick, 2) << "the alarm came late";
        EXPECT_EQ(passes.back().second, "00 00 00");
        EXPECT_EQ(fakes.sound.calls.back(), (fake::SoundCall{"end.wav", SND_ASYNC | SND_LOOP}));
        --drawing;
    }
    const int first = countUp ? 0 : c.lengthSeconds * 100;
    const int last = countUp ? FaceHundredths(passes[drawing - 1].second) : 0;
    // Both ends count: a 2 s countdown goes from 200 to 0 and needs 201 drawings.
    ASSERT_EQ(int(drawing), std::abs(last - first) + 1) << "readings skipped or drawn twice";
    // The end tick is worked out from the start and the length here, not taken from the form.
    const int64_t base = countUp ? f.BaseTick : c.startTick + c.lengthSeconds * 1000;
    for (size_t i = 0; i < drawing; ++i) {
        const auto &[tick, face] = passes[i];
        const int reading = countUp ? first + int(i) : first - int(i);
        ASSERT_EQ(FaceHundredths(face), reading) << "pass " << i << " at tick " << tick;
        // Time gone when counting up, time left when counting down, which is why the subtraction
        // for lateness turns round as well.
        const int64_t t = countUp ? tick - base : base - tick;
        // The first reading is due at the start, whatever it rounds from.
        const int64_t late = countUp ? t - DueMs(reading, true)
                                     : std::min<int64_t>(DueMs(reading, false), c.lengthSeconds * 1000) - t;
        // A reading drawn early gives a negative value and passes here; skipped or repeated ones
        // are caught by the count and order checks.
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
    Form1 &f = timerMode();
    dial(f, 0, 0, 0, 2);
    // No callback is needed, because a countdown ends its own run.
    pumpWith(10, nullptr);
    f.Label6_Click();  // returns by itself
    EXPECT_EQ(Face(f), "00 00 00");
    // The faces 0 to 200 cover 2.00 s to 0.00 s in steps of 10 ms, and one more pass finds the
    // time past the end.
    ASSERT_EQ(faces.size(), 202u);  // 2.00 s down to 0.00 s, then the pass that runs out
    EXPECT_EQ(faces[0], "00 02 00");
    EXPECT_EQ(faces[200], "00 00 00");
    EXPECT_FALSE(f.Running);
    // Running out uses up the length, which is why the next start counts up.
    EXPECT_EQ(Length(f), "00:00");
    EXPECT_TRUE(f.Label6->Visible());
    EXPECT_FALSE(f.Label7->Visible());
    EXPECT_FALSE(f.Label4->Visible());
    // Picture6 stays on as during the run, while Label6 is back; together they mark the alarm
    // state.
    EXPECT_TRUE(f.Picture6->Visible());
    EXPECT_EQ(fakes.sound.calls,
              (std::vector<fake::SoundCall>{{"start.wav", SND_ASYNC}, {"end.wav", SND_ASYNC | SND_LOOP}}));

    // START in the alarm state ends the alarm with the start sound and counts up.
    faces.clear();
    pumpWith(250, [&](int pass) {
        if (pass == 4)
            f.Label7_Click();
    });
    f.Label6_Click();
    // Four passes of 250 ms make one second.
    EXPECT_EQ(faces[4], "00 01 00");
    EXPECT_EQ(fakes.sound.calls.back(), (fake::SoundCall{"start.wav", SND_ASYNC}));
}

TEST_F(TimerTest, StartInClockModeCountsUpWithTheClockTicking)
{
    Form1 &f = form();
    f.Form_KeyDown(Qt::Key_A, 0);  // a key shows START in clock mode too
    ASSERT_TRUE(f.Label6->Visible());
    EXPECT_TRUE(fakes.sound.calls.empty());
    // The key shows Label6 but sets no length, so the run counts up.
    EXPECT_TRUE(f.PresetMin[0].IsEmpty());
    pumpWith(120, [&](int pass) {
        if (pass == 2)
            f.Label7_Click();
    });
    f.Label6_Click();
    // Two passes of 120 ms make 240 ms, which is 24 hundredths.
    EXPECT_EQ(faces[2], "00 00 24");
    // Unlike in timer mode, the clock's timer keeps running beside the count.
    EXPECT_TRUE(f.Timer1->Enabled());
}

TEST_F(TimerTest, StopThenClear)
{
    for (const bool countdown : {false, true}) {
        fake::Platform fresh;
        faces.clear();
        Form1 &f = Form1::Instance();
        f.Label5_Click();
        if (countdown)
            dial(f, 0, 5, 0, 0);
        fresh.pump.onPump = [&](int pass) {
            // The ticks move before the stop, so the stopped face belongs to the second pass,
            // drawn at 1230 ms, and not to 2460.
            fresh.ticks.now += 1230;
            if (pass == 1)
                f.Label7_Click();
        };
        f.Label6_Click();
        const QString stopped = Face(f);
        // Five minutes less 1.23 s leaves 4 min 58.77 s.
        EXPECT_EQ(stopped, countdown ? "04 58 77" : "00 01 23");
        EXPECT_FALSE(f.Running);
        EXPECT_EQ(f.Label7->Caption(), "CLEAR");
        EXPECT_TRUE(f.Label7->Visible());
        EXPECT_FALSE(f.Label6->Visible());
        EXPECT_TRUE(f.Label4->Visible());
        EXPECT_FALSE(f.Picture6->Visible());

        f.Form_MouseMove(0, 0, 10, 10);  // nothing to acknowledge, nothing visible changes
        EXPECT_EQ(Face(f), stopped);
        EXPECT_EQ(fresh.sound.calls.size(), 1u);

        // With "CLEAR" shown the same label no longer stops a run but resets face and length.
        f.Label7_Click();
        EXPECT_EQ(Face(f), "00 00 00");
        EXPECT_EQ(Length(f), "00:00");
        EXPECT_TRUE(f.Label6->Visible());
        EXPECT_FALSE(f.Label7->Visible());
    }
}

TEST_F(TimerTest, DoubleClickOnStopDoesNotAlsoClear)
{
    Form1 &f = timerMode();
    // Pass 3 draws 990 ms, which reads 99. Both presses arrive inside that pass, while the run has
    // yet to return, so the second must not be taken as a clear.
    pumpWith(330, [&](int pass) {
        if (pass == 3)
            doubleClickLabel(f.Label7);
    });
    clickLabel(f.Label6);
    EXPECT_EQ(f.Label7->Caption(), "CLEAR");
    EXPECT_EQ(Face(f), "00 00 99");
    // A clear would have zeroed the face and shown Label6 again.
    EXPECT_FALSE(f.Label6->Visible());
}

TEST_F(TimerTest, StopKeyStartRunsTheSameCountdownAgain)
{
    Form1 &f = timerMode();
    dial(f, 0, 0, 3, 0);
    pumpWith(2000, [&](int pass) {
        if (pass == 2)
            f.Label7_Click();
    });
    f.Label6_Click();
    // After a stop a key brings Label6 back in place of Label7 and keeps the length, unlike a
    // clear.
    f.Form_KeyDown(Qt::Key_Space, 0);
    EXPECT_TRUE(f.Label6->Visible());
    EXPECT_FALSE(f.Label7->Visible());
    EXPECT_EQ(fakes.sound.calls.size(), 1u);  // no alarm to acknowledge
    faces.clear();
    pumpWith(10, [&](int) { f.Label7_Click(); });
    f.Label6_Click();
    // The full 30 s again, not the 26 s left when the first run stopped.
    EXPECT_EQ(faces[0], "00 30 00");
}

TEST_F(TimerTest, KeysAndMovesDuringARunChangeNothing)
{
    Form1 &f = timerMode();
    dial(f, 0, 1, 0, 0);
    pumpWith(10, [&](int pass) {
        // Sent from inside the pump, as input during a run would be; the run must treat both as no
        // acknowledgement.
        if (pass == 2) {
            f.Form_KeyDown(Qt::Key_A, 0);
            f.Form_MouseMove(0, 0, 5, 5);
            EXPECT_TRUE(f.Picture6->Visible());
            EXPECT_TRUE(f.Label7->Visible());
            EXPECT_FALSE(f.Label6->Visible());
            EXPECT_FALSE(f.Label4->Visible());
            EXPECT_TRUE(f.Running);
        }
        if (pass == 4)
            f.Label7_Click();
    });
    f.Label6_Click();
    EXPECT_EQ(fakes.sound.calls.size(), 1u);
    // Passes 0 to 4 all took place, so neither the key nor the move ended the run early.
    EXPECT_EQ(faces.size(), 5u);
}

class AlarmTest : public TimerTest {
protected:
    // Runs a one-second countdown to its end and returns with the alarm on, in either mode.
    Form1 &alarm(bool inTimerMode)
    {
        Form1 &f = form();
        if (inTimerMode) {
            f.Label5_Click();
        } else {
            f.Form_KeyDown(0, 0);
            // Written straight into the field, since presses on the slots change nothing in clock
            // mode.
            f.PresetSec[1] = 1;  // a length left from an earlier visit to timer mode
        }
        if (inTimerMode)
            dial(f, 0, 0, 0, 1);
        // Steps of 400 ms pass the one-second end at 1200 ms, and the run then returns by itself.
        pumpWith(400, nullptr);
        f.Label6_Click();
        EXPECT_TRUE(f.Picture6->Visible());
        // Drops the start and alarm sounds, so the tests see just what the acknowledgement plays.
        fakes.sound.calls.clear();
        return f;
    }
};

TEST_F(AlarmTest, MouseMoveInTimerModeAcknowledgesOnce)
{
    Form1 &f = alarm(true);
    f.Form_MouseMove(0, 0, 20, 20);
    // The same sound once, without SND_LOOP, takes the place of the repeating alarm.
    EXPECT_EQ(fakes.sound.calls, (std::vector<fake::SoundCall>{{"end.wav", SND_SYNC}}));
    EXPECT_FALSE(f.Picture6->Visible());
    EXPECT_TRUE(f.Label4->Visible());
    EXPECT_TRUE(f.Label6->Visible());
    f.Form_MouseMove(0, 0, 21, 20);
    f.Form_KeyDown(Qt::Key_A, 0);
    // The alarm is already off, so neither the second move nor the key plays anything more.
    EXPECT_EQ(fakes.sound.calls.size(), 1u);
}

TEST_F(AlarmTest, InClockModeOnlyAKeyAcknowledges)
{
    Form1 &f = alarm(false);
    f.Form_MouseMove(0, 0, 20, 20);
    EXPECT_TRUE(fakes.sound.calls.empty());
    // In clock mode the move leaves the alarm on, ready for the key below to end it.
    EXPECT_TRUE(f.Picture6->Visible());
    f.Form_KeyDown(Qt::Key_Escape, 0);
    EXPECT_EQ(fakes.sound.calls, (std::vector<fake::SoundCall>{{"end.wav", SND_SYNC}}));
    EXPECT_FALSE(f.Picture6->Visible());
    EXPECT_TRUE(f.Label4->Visible());
    EXPECT_TRUE(f.Label6->Visible());
    EXPECT_FALSE(f.Label7->Visible());
}

TEST_F(TimerTest, ExitDuringARunEnds)
{
    Form1 &f = timerMode();
    pumpWith(10, [&](int pass) {
        // A real click through the window, handled while the run is still inside its pump.
        if (pass == 1)
            clickLabel(f.Label2);
        if (pass == 2)
            f.Label7_Click();  // the fake end only records, so stop the run by hand
    });
    f.Label6_Click();
    EXPECT_EQ(fakes.end.ends, 1);
}
