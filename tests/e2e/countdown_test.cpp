// running the timer: counting up, stop and clear; counting down, the alarm and its end by a key or
// by the timer-mode label.
#include "e2e/e2e_checks.h"
#include "sound/stream_match.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

using namespace e2e;
using Countdown = E2ETest;

namespace {

// Hundredths of a second on a timer face (MM SS hh), or -1 if it cannot be read.
int Hundredths(const Face &f)
{
    // A seconds pair above 59 counts as unreadable too, so callers need only test for a negative
    // result.
    if (!f.complete() || f.pair(1) > 59)
        return -1;
    // The face becomes one number that can be compared and sorted: 00 03 00 gives 300, and 01 02
    // 50 gives 6000 + 200 + 50 = 6250.
    return f.pair(0) * 6000 + f.pair(1) * 100 + f.pair(2);
}

// Tells a run in progress from an alarm: the running mark shows in both, but during the alarm
// START is back and STOP is hidden. All four conditions must hold in the same screenshot.
bool RunningLook(const QImage &s)
{
    return RunningShown(s) == Shown::Yes && LookOfLabel(s, layout::LabelStop) == Look::Plain &&
           LookOfLabel(s, layout::LabelStart) == Look::Hidden &&
           LookOfLabel(s, layout::LabelCL) == Look::Hidden;
}

// Polls the file until its size has not changed for `quietMs`; the time of the last change, or -1 at the
// deadline.
qint64 WaitForFileToSettle(const QString &path, const QElapsedTimer &timer, int quietMs, int timeoutMs)
{
    // The starting moment counts as the last change, so a file that never grows settles after
    // `quietMs` and returns the time of entry, not -1. Times are on the caller's timer, so the
    // result is measured from wherever the caller started it.
    qint64 size = FileSize(path), changedAt = timer.elapsed();
    const qint64 end = timer.elapsed() + timeoutMs;
    while (timer.elapsed() < end) {
        QThread::msleep(25);
        const qint64 now = FileSize(path);
        // Any change of size starts the quiet period again, shrinking included.
        if (now != size) {
            size = now;
            changedAt = timer.elapsed();
        } else if (timer.elapsed() - changedAt >= quietMs) {
            // The result is when the last change was noticed, not when the quiet was established:
            // with `quietMs` 600 and the last growth seen at 900, the call returns 900 at about
            // 1500.
            return changedAt;
        }
    }
    return -1;
}

// An empty piece is found in any content, so callers check that the fingerprint is not empty
// before they poll with this.
bool FileHolds(const QString &path, const QByteArray &piece) { return ReadFile(path).contains(piece); }

}  // namespace

TEST_F(Countdown, CountsUpFromZeroThenStopsAndClears)
{
    const auto program = folder.launch();
    ASSERT_FALSE(program->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    ASSERT_TRUE(program->click(LabelPoint(layout::LabelTM)));
    QImage shot;
    // START has to be on offer before it is pressed; a click sent earlier could miss it.
    ASSERT_TRUE(WaitForShot(
        *program, [](const QImage &s) { return LookOfLabel(s, layout::LabelStart) == Look::Plain; }, 2000,
        &shot))
        << Describe(shot);

    ASSERT_TRUE(program->click(LabelPoint(layout::LabelStart)));
    EXPECT_TRUE(WaitForShot(*program, RunningLook, 2000, &shot)) << Describe(shot);
    std::vector<int> readings;
    QElapsedTimer watch;
    watch.start();
    while (watch.elapsed() < 1500) {
        const int t = Hundredths(ReadFace(program->shot()));
        // Unreadable faces are dropped, because a -1 among the readings would break the order
        // check below.
        if (t >= 0)
            readings.push_back(t);
    }
    ASSERT_GE(readings.size(), 3u) << "the running face could not be read";
    EXPECT_LT(readings.front(), 150) << "a count from zero started at " << readings.front();
    // Equal neighbours pass, since several screenshots can catch the same face; the next check is
    // what proves that the count moved, by at least half a second.
    EXPECT_TRUE(std::is_sorted(readings.begin(), readings.end())) << "the count went backwards";
    EXPECT_GE(readings.back() - readings.front(), 50) << "the count did not advance";

    // Taken from the last screenshot of the running state. The label looks Plain both before and
    // after the press, so only a comparison of pixels can show that its caption changed.
    const QImage stopCaption = shot.copy(QRect(layout::LabelStop, QSize(40, layout::kLabelHeight)));
    ASSERT_TRUE(program->click(LabelPoint(layout::LabelStop)));
    EXPECT_TRUE(WaitForShot(
        *program,
        [&](const QImage &s) {
            return RunningShown(s) == Shown::No && LookOfLabel(s, layout::LabelCL) == Look::Plain &&
                   LookOfLabel(s, layout::LabelStop) == Look::Plain &&
                   s.copy(QRect(layout::LabelStop, QSize(40, layout::kLabelHeight))) != stopCaption;
        },
        2000, &shot))
        << "after STOP (the caption should turn to CLEAR): " << Describe(shot);
    // Read from the very screenshot that met the condition above, so this face belongs to the
    // stopped state. A count still running would be about 30 hundredths further on at the second
    // reading.
    const Face stopped = ReadFace(shot);
    EXPECT_GT(Hundredths(stopped), 0) << stopped.text().toStdString();
    QThread::msleep(300);
    EXPECT_EQ(ReadFace(program->shot()), stopped) << "the face moved after STOP";

    // The same label is pressed a second time: the first press stopped the run, this one clears
    // it.
    ASSERT_TRUE(program->click(LabelPoint(layout::LabelStop)));
    EXPECT_TRUE(WaitForShot(
        *program,
        [](const QImage &s) {
            return ReadFace(s) == FaceOf(0, 0, 0) && LookOfLabel(s, layout::LabelStart) == Look::Plain &&
                   LookOfLabel(s, layout::LabelStop) == Look::Hidden;
        },
        2000, &shot))
        << "after CLEAR: " << Describe(shot);
}

TEST_F(Countdown, RunsOutThenAlarmsUntilAKey)
{
    // With the sound files built, their very samples must reach the device.
    const QByteArray startSound = Fingerprint(WavSamples(folder.file("start.wav")));
    const QByteArray endSound = Fingerprint(WavSamples(folder.file("end.wav")));
    // Decides how strict the sound checks are: without end.wav a silent device is tolerated and
    // only noted.
    const bool soundsBuilt = folder.hasSound("end.wav");
    const QString audio = folder.audioPath();

    const auto program = folder.launch(Audio::Disk);
    ASSERT_FALSE(program->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    ASSERT_TRUE(program->click(LabelPoint(layout::LabelTM)));
    // Three presses of button 1 on the ones digit of the seconds, one step each, dial 00 03 00.
    ASSERT_TRUE(program->click(DigitPoint(layout::secondPairOnes), 1, 3));
    QImage shot;
    ASSERT_TRUE(WaitForShot(
        *program, [](const QImage &s) { return ReadFace(s) == FaceOf(0, 3, 0); }, 2000, &shot))
        << "dialling 00:03: " << Describe(shot);

    ASSERT_TRUE(program->click(LabelPoint(layout::LabelStart)));
    // Started once the click has returned; the 5000 ms limit below leaves about two seconds beyond
    // the countdown itself.
    QElapsedTimer sinceStart;
    sinceStart.start();
    ParkPointer();  // off the window: a move over it would end the alarm
    EXPECT_TRUE(WaitForShot(*program, RunningLook, 2000, &shot)) << Describe(shot);
    if (soundsBuilt && !startSound.isEmpty()) {
        EXPECT_TRUE(WaitUntil([&] { return FileHolds(audio, startSound); }, 2000, 50))
            << "start.wav never reached the audio device (" << FileSize(audio) << " bytes recorded)";
    }

    // Readings while it counts down from three seconds, until it has run out.
    std::vector<int> readings;
    bool ranOut = false;
    while (!ranOut && sinceStart.elapsed() < 5000) {
        shot = program->shot();
        const Face face = ReadFace(shot);
        // A zero face alone does not end the loop: START must be back in the same screenshot, so
        // that face and labels are judged together.
        ranOut = face == FaceOf(0, 0, 0) && LookOfLabel(shot, layout::LabelStart) == Look::Plain;
        if (!ranOut && Hundredths(face) >= 0)
            readings.push_back(Hundredths(face));
    }
    ASSERT_TRUE(ranOut) << "not run out 5 s after START: " << Describe(shot);
    ASSERT_FALSE(readings.empty()) << "no reading while it ran";
    // Read from last to first, the values must not fall: 250, 180, 180, 40 passes, while 180, 250
    // fails.
    EXPECT_TRUE(std::is_sorted(readings.rbegin(), readings.rend())) << "the count went up";
    // A reading of exactly 300 or 0 would also come from a face that jumped from start to end, so
    // one strictly between them is required.
    EXPECT_TRUE(std::any_of(readings.begin(), readings.end(), [](int t) { return t > 0 && t < 300; }))
        << "no reading between 00 00 and 00 02 xx; first " << readings.front() << ", last "
        << readings.back();
    // The running mark outlives the countdown and goes only when the alarm is acknowledged. `shot`
    // is still the one that ended the loop.
    EXPECT_EQ(RunningShown(shot), Shown::Yes)
        << "the running indicator went with the run: " << Describe(shot);
    EXPECT_EQ(LookOfLabel(shot, layout::LabelStop), Look::Hidden) << Describe(shot);

    // The alarm loops: bytes keep reaching the device.
    const bool recording = WaitUntil([&] { return FileSize(audio) > 0; }, 2000, 50);
    if (soundsBuilt) {
        ASSERT_TRUE(recording) << "no sound reached the device after the run-out";
        // Without a fingerprint there is nothing to search for, so the other branch only looks for
        // something besides silence.
        if (!endSound.isEmpty()) {
            EXPECT_TRUE(WaitUntil([&] { return FileHolds(audio, endSound); }, 3000, 100))
                << "end.wav never reached the audio device (" << FileSize(audio) << " bytes recorded)";
        } else {
            EXPECT_TRUE(WaitUntil([&] { return ReadFile(audio).count('\0') < FileSize(audio); }, 3000, 100))
                << "only silence reached the audio device";
        }
    }
    if (recording) {
        // Three sizes 700 ms apart must each be larger than the one before, so the sound has to go
        // on through both gaps.
        const qint64 first = FileSize(audio);
        QThread::msleep(700);
        const qint64 second = FileSize(audio);
        QThread::msleep(700);
        const qint64 third = FileSize(audio);
        EXPECT_LT(first, second) << "the alarm stopped by itself";
        EXPECT_LT(second, third) << "the alarm stopped by itself";
    } else {
        std::cout
            << "[ NOTE ] no sound files built and no audio recorded: the alarm's sound is not checked\n";
    }
    shot = program->shot();
    EXPECT_EQ(RunningShown(shot), Shown::Yes) << "the alarm ended without a key: " << Describe(shot);

    ASSERT_TRUE(program->key("space")) << "could not focus the window";
    QElapsedTimer sinceKey;
    sinceKey.start();
    if (recording) {
        // Growth must pause for 600 ms within 4 s. The -1 of a sound that never settles would pass
        // the upper limit below, so the lower limit is checked as well.
        const qint64 lastGrowth = WaitForFileToSettle(audio, sinceKey, 600, 4000);
        EXPECT_GE(lastGrowth, 0) << "the alarm went on after a key";
        EXPECT_LE(lastGrowth, 2500) << "the sound went on " << lastGrowth << " ms after the key";
    }
    EXPECT_TRUE(WaitForShot(
        *program,
        [](const QImage &s) {
            return RunningShown(s) == Shown::No && LookOfLabel(s, layout::LabelCL) == Look::Plain &&
                   LookOfLabel(s, layout::LabelStart) == Look::Plain && ReadFace(s) == FaceOf(0, 0, 0);
        },
        3000, &shot))
        << "after the key: " << Describe(shot);
}

TEST_F(Countdown, TimerModeLabelEndsTheAlarmWithOneLastEndSound)
{
    const soundtest::Pcm end =
        soundtest::parseWav(ReadFile(folder.file("end.wav"))).value_or(soundtest::WavFile()).samples;
    // Unlike the test above, this one cannot do without end.wav: a file that does not parse gives
    // empty samples and fails here.
    ASSERT_FALSE(end.empty()) << "end.wav missing or not 16-bit PCM";
    const QString audio = folder.audioPath();

    const auto clock = folder.launch(Audio::Disk);
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    ASSERT_TRUE(clock->click(LabelPoint(layout::LabelTM)));
    ASSERT_TRUE(clock->click(DigitPoint(layout::secondPairOnes), 1, 2));
    QImage shot;
    ASSERT_TRUE(WaitForShot(
        *clock, [](const QImage &s) { return ReadFace(s) == FaceOf(0, 2, 0); }, 2000, &shot))
        << "dialling 00:02: " << Describe(shot);
    ASSERT_TRUE(clock->click(LabelPoint(layout::LabelStart)));
    ParkPointer();  // a move over the background would end the alarm itself
    ASSERT_TRUE(WaitForShot(
        *clock,
        [](const QImage &s) {
            return ReadFace(s) == FaceOf(0, 0, 0) && LookOfLabel(s, layout::LabelStart) == Look::Plain &&
                   RunningShown(s) == Shown::Yes;
        },
        6000, &shot))
        << "no alarm after the countdown: " << Describe(shot);
    // The loop into its second round at least, so that the recording shows a loop.
    const qint64 roundBytes = qint64(end.size()) * 2;
    // Each 16-bit sample takes two bytes. For 10000 samples a round is 20000 bytes, and the wait
    // lasts until more than 30000 are recorded.
    ASSERT_TRUE(WaitUntil([&] { return FileSize(audio) > roundBytes * 3 / 2; }, 5000, 50))
        << "the alarm did not loop (" << FileSize(audio) << " bytes recorded)";

    // The pointer jumps onto the label: no move crosses the background on the way.
    ASSERT_TRUE(clock->click(LabelPoint(layout::LabelTM)));
    EXPECT_TRUE(WaitForShot(
        *clock,
        [](const QImage &s) {
            return LookOfLabel(s, layout::LabelTM) == Look::Selected && RunningShown(s) == Shown::No &&
                   LookOfLabel(s, layout::LabelCL) == Look::Plain && ReadFace(s) == FaceOf(0, 0, 0);
        },
        3000, &shot))
        << "after TM: " << Describe(shot);
    // Started after the wait for the screen, not at the click, so the settling time is not a delay
    // since the press; only its sign is used.
    QElapsedTimer sinceClick;
    sinceClick.start();
    // The recording must have stopped growing before it is read, or its end would be missing from
    // the comparison.
    ASSERT_GE(WaitForFileToSettle(audio, sinceClick, 800, 6000), 0) << "the alarm went on after TM";
    const soundtest::Pcm heard = soundtest::readRawS16(audio);
    // Both segments point to `end`, which must therefore outlive the comparison: first the loop,
    // cut at any point, then one complete pass.
    const soundtest::Segment segments[] = {{soundtest::Part::Looped, &end}, {soundtest::Part::Whole, &end}};
    EXPECT_TRUE(soundtest::streamIs(heard, segments))
        << "not the loop, one whole end.wav, then silence (" << heard.size() << " samples recorded)";
}

// A suspend, played by a preloaded shim that moves the boot time on as a sleep does while the
// monotonic clock stays: a countdown that ended inside it rings as soon as the program runs again,
// not as many seconds later as the sleep took.
TEST_F(Countdown, ACountdownThatEndedInsideASuspendRingsAtTheResume)
{
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString suspended = dir.filePath("suspended");
    const auto clock = folder.launch(Audio::Dummy, [&](QProcessEnvironment &env) {
        env.insert("LD_PRELOAD", KIRO_SUSPEND_SHIM);
        env.insert("KIRO_SHIM_SUSPENDED", suspended);
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    });
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    ASSERT_TRUE(StartCountdown(*clock, 9));
    QImage shot;
    ASSERT_TRUE(WaitForShot(
        *clock, [](const QImage &s) { return RunningLook(s) && Hundredths(ReadFace(s)) < 850; }, 4000, &shot))
        << Describe(shot);

    // The machine slept a minute.
    QFile sleep(suspended);
    ASSERT_TRUE(sleep.open(QIODevice::WriteOnly) && sleep.write("60") == 2);
    sleep.close();
    QElapsedTimer resumed;
    resumed.start();
    EXPECT_TRUE(WaitForShot(*clock, RanOut, 2500, &shot)) << "no run-out at the resume: " << Describe(shot);
    EXPECT_LT(resumed.elapsed(), 2500);
}
