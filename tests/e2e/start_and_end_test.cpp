// The window a first start shows, the running clock on it, the ways the program ends, a minimised
// window's return, and a start without any display.
#include "e2e/e2e_checks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

using namespace e2e;
using StartAndEnd = E2ETest;

TEST_F(StartAndEnd, FirstStartShowsOneClockWindowWithTheTime)
{
    const auto program = folder.launch();
    ASSERT_FALSE(program->window().isEmpty()) << "no viewable 204 x 104 window appeared";

    EXPECT_EQ(program->viewableWindows(), 1);
    EXPECT_EQ(program->wmName(), "KIRO-CLOCK");
    const QStringList state = program->netWmState();
    EXPECT_TRUE(state.contains("_NET_WM_STATE_SKIP_TASKBAR")) << state.join(' ').toStdString();
    EXPECT_FALSE(state.contains("_NET_WM_STATE_ABOVE")) << "topmost without settings";
    // 200 twips each way, with no settings file.
    EXPECT_TRUE(WaitUntil([&] { return program->geometry() == QRect(13, 13, 204, 104); }, 2000))
        << "window at " << program->geometry().value_or(QRect()).x() << ","
        << program->geometry().value_or(QRect()).y();

    std::string why;
    const int hour = WaitForCurrentTime(*program, 3000, &why);
    ASSERT_GE(hour, 0) << why;
    const QImage shot = program->shot();
    EXPECT_TRUE(ShowsHalfOfDay(shot, hour));
    EXPECT_EQ(LookOfLabel(shot, layout::LabelCL), Look::Selected) << Describe(shot);
    EXPECT_EQ(LookOfLabel(shot, layout::LabelTM), Look::Plain) << Describe(shot);
    EXPECT_EQ(LookOfLabel(shot, layout::LabelExit), Look::Plain) << Describe(shot);
    EXPECT_EQ(LookOfLabel(shot, layout::LabelTop), Look::Plain) << Describe(shot);
    EXPECT_EQ(LookOfLabel(shot, layout::LabelStart), Look::Hidden) << Describe(shot);
    EXPECT_EQ(LookOfLabel(shot, layout::LabelStop), Look::Hidden) << Describe(shot);
    EXPECT_EQ(RunningShown(shot), Shown::No) << Describe(shot);

    // The face keeps up with the time: a later second shows up, and it is the time again.
    const Face first = ReadFace(shot);
    QImage later;
    EXPECT_TRUE(WaitForShot(
        *program, [&](const QImage &s) { return ReadFace(s) != first && ReadFace(s).complete(); }, 2500,
        &later))
        << "the face stayed at " << first.text().toStdString();
    EXPECT_GE(WaitForCurrentTime(*program, 1500, &why), 0) << why;
}

TEST_F(StartAndEnd, ExitLabelAndWindowManagerCloseEndWithStatusZero)
{
    {
        const auto program = folder.launch();
        ASSERT_FALSE(program->window().isEmpty()) << "no viewable 204 x 104 window appeared";
        ASSERT_TRUE(WaitForShot(
            *program, [](const QImage &s) { return LookOfLabel(s, layout::LabelExit) == Look::Plain; }, 3000))
            << "EXIT never drawn";
        ASSERT_TRUE(program->click(LabelPoint(layout::LabelExit)));
        const auto status = program->waitForExit(1000);
        ASSERT_TRUE(status.has_value()) << "still running (or crashed) a second after EXIT";
        EXPECT_EQ(*status, 0);
    }
    {
        const auto program = folder.launch();
        ASSERT_FALSE(program->window().isEmpty()) << "no window on the second start";
        // Alt+F4 is the window manager's close, which asks the window to close.
        ASSERT_TRUE(program->key("alt+F4")) << "could not focus the window";
        const auto status = program->waitForExit(3000);
        ASSERT_TRUE(status.has_value()) << "a close request did not end the program";
        EXPECT_EQ(*status, 0);
    }
}

// SIGTERM, SIGINT and SIGHUP end the clock as a close does: status 0 and no temporary file left.
TEST_F(StartAndEnd, EndSignalsEndWithStatusZero)
{
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        const auto program = folder.launch();
        ASSERT_FALSE(program->window().isEmpty()) << "no viewable 204 x 104 window appeared";
        QElapsedTimer watch;
        watch.start();
        ASSERT_TRUE(program->signal(number));
        const auto status = program->waitForExit(3000);
        ASSERT_TRUE(status.has_value()) << "still running, or ended by the signal itself";
        EXPECT_EQ(*status, 0);
        std::printf("%s: ended within %lld ms\n", strsignal(number), static_cast<long long>(watch.elapsed()));
        EXPECT_TRUE(QDir(folder.path()).entryList({"*.kiro-tmp-*"}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

// Started through nohup, which ignores SIGHUP, the clock leaves it ignored; SIGTERM still ends it.
TEST_F(StartAndEnd, SighupIgnoredOnEntryStaysIgnored)
{
    folder.setLauncher({"nohup"});
    const auto program = folder.launch();
    ASSERT_FALSE(program->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    ASSERT_TRUE(program->signal(SIGHUP));
    QThread::msleep(500);
    ASSERT_TRUE(program->running()) << "SIGHUP ended a clock started through nohup";
    std::string why;
    EXPECT_GE(WaitForCurrentTime(*program, 3000, &why), 0) << why;
    ASSERT_TRUE(program->signal(SIGTERM));
    EXPECT_EQ(program->waitForExit(3000), std::optional<int>(0));
}

// Its stderr a pipe whose reader has gone, as in `kiro-clock 2>&1 | true`: a line written then
// (here: no sound, the disk driver's file a pipe nobody reads) is dropped, and the clock goes on.
TEST_F(StartAndEnd, ALineToAClosedStderrIsDropped)
{
    const QString neverRead = folder.file("never-read.raw");
    ASSERT_EQ(::mkfifo(QFile::encodeName(neverRead).constData(), 0600), 0);
    folder.setLauncher({"bash", "-c", "exec 2> >(exit 0); exec \"$0\" \"$@\""});
    const auto clock = folder.launch(
        Audio::Disk, [&](QProcessEnvironment &env) { env.insert("SDL_DISKAUDIOFILE", neverRead); });
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    ASSERT_TRUE(StartCountdown(*clock, 1));
    ASSERT_TRUE(WaitForRunOut(*clock, 1));
    QThread::msleep(1500);  // the sound is given up a second after START, and said
    ASSERT_TRUE(clock->running()) << "a line to the closed pipe ended the clock";
    ASSERT_TRUE(clock->signal(SIGTERM));
    EXPECT_EQ(clock->waitForExit(3000), std::optional<int>(0));
}

// A key after a run-out plays end.wav to its end (1.1 s) with the main thread held by it; a signal
// then still ends the clock at once, cutting the sound short, with status 0 and no temporary file.
TEST_F(StartAndEnd, EndSignalDuringTheAcknowledgementsEndWav)
{
    const QString recording = folder.audioPath();
    const auto clock = folder.launch(Audio::Disk);
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    ASSERT_TRUE(StartCountdown(*clock, 1));
    ASSERT_TRUE(WaitForRunOut(*clock, 1));
    ASSERT_TRUE(clock->key("space")) << "could not focus the window";
    const qint64 atKey = FileSize(recording);

    // A quarter of end.wav in, the window still waits for the sound to end before it shows the
    // alarm acknowledged.
    constexpr qint64 kBytesPerSecond = 44100 * 2;
    ASSERT_TRUE(WaitUntil([&] { return FileSize(recording) > atKey + kBytesPerSecond / 4; }, 3000, 10))
        << "no sound after the key: " << FileSize(recording) - atKey << " bytes";
    const QImage shot = clock->shot();
    ASSERT_TRUE(RanOut(shot)) << "end.wav is no longer playing: " << Describe(shot);

    QElapsedTimer watch;
    watch.start();
    ASSERT_TRUE(clock->signal(SIGTERM));
    const auto status = clock->waitForExit(3000);
    const qint64 took = watch.elapsed();
    ASSERT_TRUE(status.has_value()) << "still running, or ended by the signal itself";
    EXPECT_EQ(*status, 0);
    std::printf("SIGTERM during end.wav: ended within %lld ms\n", static_cast<long long>(took));
    // The rest of end.wav, some 0.8 s, was never played.
    EXPECT_LT(FileSize(recording), atKey + kBytesPerSecond) << "end.wav played on to its end";
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.kiro-tmp-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(StartAndEnd, WindowDestroyedByAnotherClientEndsTheProgram)
{
    struct Case {
        const char *what;
        bool inARun;  // the run loop's own event pump must see it too
    };
    for (const Case &c : {Case{"in clock mode", false}, Case{"during a stopwatch run", true}}) {
        SCOPED_TRACE(c.what);
        const auto clock = folder.launch();
        ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
        if (c.inARun) {
            ASSERT_TRUE(clock->click(LabelPoint(layout::LabelTM)));
            ASSERT_TRUE(WaitForShot(
                *clock, [](const QImage &s) { return LookOfLabel(s, layout::LabelStart) == Look::Plain; },
                2000));
            ASSERT_TRUE(clock->click(LabelPoint(layout::LabelStart)));
            QImage shot;
            ASSERT_TRUE(WaitForShot(
                *clock, [](const QImage &s) { return RunningShown(s) == Shown::Yes; }, 2000, &shot))
                << Describe(shot);
        }
        // xdotool windowclose destroys the X window itself; no close request is sent.
        ASSERT_TRUE(e2e::Run("xdotool", {"windowclose", clock->window()}).ok());
        const auto status = clock->waitForExit(5000);
        ASSERT_TRUE(status.has_value()) << "the process went on (or crashed) after its window was destroyed";
        EXPECT_EQ(*status, 0);
    }
}

namespace {

// The last "window state:" a running `xprop -spy ... WM_STATE` has printed.
class WmStateSpy {
public:
    explicit WmStateSpy(const QString &window) { spy.start("xprop", {"-spy", "-id", window, "WM_STATE"}); }
    ~WmStateSpy()
    {
        spy.kill();
        spy.waitForFinished(2000);
    }
    // The states seen so far, in order.
    QStringList states()
    {
        spy.waitForReadyRead(50);
        printed += QString::fromUtf8(spy.readAll());
        QStringList seen;
        const QRegularExpression re("window state:\\s*(\\w+)");
        for (auto it = re.globalMatch(printed); it.hasNext();)
            seen << it.next().captured(1);
        return seen;
    }

private:
    QProcess spy;
    QString printed;
};

bool Viewable(const QString &window)
{
    const CommandResult r = Run("xwininfo", {"-id", window}, 3000);
    return r.ok() && r.out.contains("IsViewable");
}

}  // namespace

// It has no task-bar button to come back from.
TEST_F(StartAndEnd, MinimisedWindowComesBack)
{
    const auto clock = folder.launch();
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    WmStateSpy spy(clock->window());
    ASSERT_TRUE(WaitUntil([&] { return !spy.states().isEmpty(); }, 3000)) << "xprop -spy printed nothing";

    ASSERT_TRUE(e2e::Run("xdotool", {"windowminimize", clock->window()}).ok());
    ASSERT_TRUE(WaitUntil([&] { return spy.states().contains("Iconic"); }, 3000))
        << "the window manager did not minimise the window: " << spy.states().join(' ').toStdString();
    EXPECT_TRUE(WaitUntil([&] { return spy.states().last() == "Normal" && Viewable(clock->window()); }, 3000))
        << "still minimised; states " << spy.states().join(' ').toStdString();
    std::string why;
    EXPECT_GE(WaitForCurrentTime(*clock, 2000, &why), 0) << "after the restore: " << why;
}

// Without an X display there is nothing to show: one line that says so, and status 1.
TEST(NoDisplay, OneLineAndStatusOne)
{
    struct Case {
        const char *what;
        const char *display;  // null: not set at all
    };
    ProgramFolder folder;
    ASSERT_TRUE(folder.ready()) << folder.error().toStdString();
    for (const Case &c : {Case{"DISPLAY not set", nullptr}, Case{"DISPLAY names no server", ":54321"}}) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        if (c.display)
            env.insert("DISPLAY", c.display);
        env.insert("XDG_RUNTIME_DIR", folder.path());
        env.insert("SDL_AUDIODRIVER", "dummy");
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(folder.path());
        program.start(folder.file("kiro-clock"), {});
        ASSERT_TRUE(program.waitForStarted(5000));
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished(2000);
            FAIL() << "still running without a display";
        }
        const QString printed = QString::fromUtf8(program.readAllStandardError());
        ASSERT_EQ(program.exitStatus(), QProcess::NormalExit) << "crashed: " << printed.toStdString();
        EXPECT_EQ(program.exitCode(), 1) << printed.toStdString();
        EXPECT_EQ(printed.count('\n'), 1) << printed.toStdString();
        EXPECT_TRUE(printed.endsWith('\n') && printed.size() > 1) << printed.toStdString();
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}
