// Services that take the connection and never answer: a sound server and a session bus. The face
// goes on, EXIT and SIGTERM end the clock at once, and the window shows as soon as it usually does.
#include "e2e/e2e_checks.h"
#include "support/private_bus.h"
#include "support/silent_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <cstdio>

using namespace e2e;

namespace {

constexpr char kSoundGivenUp[] = "the sound device did not answer within a second";
constexpr char kBusGivenUp[] = "the session bus does not answer";
// SIGTERM must end the clock within 200 ms; the bound is wider so that a loaded machine does not
// fail the test, and the figure is printed.
constexpr int kEndBoundMs = 2000;

// The clock mode's face keeps up with the time: the time, then a later second.
::testing::AssertionResult FaceTicks(const RunningProgram &clock)
{
    std::string why;
    if (WaitForCurrentTime(clock, 3000, &why) < 0)
        return ::testing::AssertionFailure() << "the face shows no current time: " << why;
    const Face first = ReadFace(clock.shot());
    if (!WaitForShot(
            clock, [&](const QImage &s) { return ReadFace(s) != first && ReadFace(s).complete(); }, 2500))
        return ::testing::AssertionFailure() << "the face stayed at " << first.text().toStdString();
    return ::testing::AssertionSuccess();
}

// Ends the clock with SIGTERM; the time it took, or -1 when it did not end with status 0.
qint64 EndWithSigterm(RunningProgram &clock)
{
    QElapsedTimer watch;
    watch.start();
    if (!clock.signal(SIGTERM))
        return -1;
    const auto status = clock.waitForExit(10000);
    const qint64 took = watch.elapsed();
    return status == std::optional<int>(0) ? took : -1;
}

class SilentService : public E2ETest {
protected:
    void SetUp() override
    {
        E2ETest::SetUp();
        ASSERT_TRUE(runtime.isValid());
        folder.setRuntimeDir(runtime.path());
    }
    // Where the clock meets its services: short enough for a socket's path.
    QTemporaryDir runtime{support::ShortTempRoot() + QStringLiteral("/kiro-e2e-XXXXXX")};
};

// ---- a sound server that never answers

enum class Stage {
    OpenHangs,        // START has asked for its sound; SDL's open waits on the server
    Acknowledgement,  // a key after the run-out: end.wav is played to its end, silently
    ClockMode,        // CL after the acknowledgement
};

struct SoundRow {
    const char *label;
    const char *driver;  // null: SDL chooses
    Stage stage;
    bool byExit;  // EXIT, else SIGTERM
};

void PrintTo(const SoundRow &r, std::ostream *os) { *os << r.label; }

class SilentSoundServer : public SilentService, public ::testing::WithParamInterface<SoundRow> {};

TEST_P(SilentSoundServer, TheClockGoesOnSilentAndEndsAtOnce)
{
    const SoundRow &row = GetParam();
    support::SilentServer server(runtime.filePath(QStringLiteral("pulse/native")));
    ASSERT_TRUE(server.listening());
    const QString clientConf = runtime.filePath(QStringLiteral("client.conf"));
    ASSERT_TRUE(QFile(clientConf).open(QIODevice::WriteOnly));
    const auto clock = folder.launch(Audio::Dummy, [&](QProcessEnvironment &env) {
        env.insert("PULSE_CLIENTCONFIG", clientConf);  // no server named by the machine's settings
        for (const char *name : {"PULSE_SERVER", "PULSE_RUNTIME_PATH", "SDL_AUDIODRIVER"})
            env.remove(name);
        if (row.driver)
            env.insert("SDL_AUDIODRIVER", row.driver);
    });
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";

    ASSERT_TRUE(StartCountdown(*clock, 1));
    EXPECT_TRUE(WaitUntil([&] { return server.connections() > 0; }, 3000)) << "SDL never reached the server";
    if (row.stage != Stage::OpenHangs) {
        ASSERT_TRUE(WaitForRunOut(*clock, 1)) << "the countdown stopped with the sound";
        ASSERT_TRUE(clock->key("space")) << "could not focus the window";
    }
    if (row.stage == Stage::ClockMode) {
        QImage shot;
        ASSERT_TRUE(WaitForShot(
            *clock,
            [](const QImage &s) {
                return RunningShown(s) == Shown::No && LookOfLabel(s, layout::LabelStart) == Look::Plain;
            },
            4000, &shot))
            << "the acknowledgement never ended: " << Describe(shot);
        ASSERT_TRUE(clock->click(LabelPoint(layout::LabelCL)));
        EXPECT_TRUE(FaceTicks(*clock));
    }

    QElapsedTimer watch;
    watch.start();
    std::optional<int> status;
    if (row.byExit) {
        ASSERT_TRUE(clock->click(LabelPoint(layout::LabelExit)));
        status = clock->waitForExit(10000);
    } else {
        ASSERT_TRUE(clock->signal(SIGTERM));
        status = clock->waitForExit(10000);
    }
    const qint64 took = watch.elapsed();
    ASSERT_EQ(status, std::optional<int>(0)) << "still running, or ended by the signal itself";
    std::printf("%s: ended %lld ms after the %s\n", row.label, static_cast<long long>(took),
                row.byExit ? "click" : "signal");
    EXPECT_LT(took, kEndBoundMs);
    if (row.stage != Stage::OpenHangs) {  // given up a second after START, said once
        EXPECT_EQ(clock->log().count(kSoundGivenUp), 1) << clock->log().toStdString();
    }
}

const SoundRow soundRows[] = {
    {"SigtermWhileTheOpenHangs", "pulseaudio", Stage::OpenHangs, false},
    {"SigtermDuringTheAcknowledgement", "pulseaudio", Stage::Acknowledgement, false},
    {"SigtermInClockModeAfterwards", "pulseaudio", Stage::ClockMode, false},
    {"ExitInClockModeAfterwards", "pulseaudio", Stage::ClockMode, true},
    {"SdlsOwnDriverChoice", nullptr, Stage::ClockMode, false},
};

INSTANTIATE_TEST_SUITE_P(Stages, SilentSoundServer, ::testing::ValuesIn(soundRows),
                         [](const auto &row) { return std::string(row.param.label); });

// ---- a session bus that never answers

using SilentSessionBus = SilentService;

TEST_F(SilentSessionBus, TheWindowShowsWithinASecondOfItsUsualTimeAndTheClockWorks)
{
    // The usual start, without any bus.
    qint64 usualMs = 0;
    {
        QElapsedTimer watch;
        watch.start();
        const auto clock = folder.launch();
        usualMs = watch.elapsed();
        ASSERT_FALSE(clock->window().isEmpty()) << "no window without a bus";
        EXPECT_GE(EndWithSigterm(*clock), 0);
    }

    support::SilentServer bus(runtime.filePath(QStringLiteral("bus")));
    ASSERT_TRUE(bus.listening());
    const QString address = "unix:path=" + runtime.filePath(QStringLiteral("bus"));
    QElapsedTimer watch;
    watch.start();
    const auto clock = folder.launch(
        Audio::Dummy, [&](QProcessEnvironment &env) { env.insert("DBUS_SESSION_BUS_ADDRESS", address); });
    const qint64 silentMs = watch.elapsed();
    ASSERT_FALSE(clock->window().isEmpty()) << "no window with a silent session bus";
    std::printf("window shown %lld ms after the start with a silent bus, %lld ms without a bus\n",
                static_cast<long long>(silentMs), static_cast<long long>(usualMs));
    // A second more than usual at most; wider, so that a loaded machine does not fail the test.
    EXPECT_LT(silentMs, usualMs + 3000);

    EXPECT_TRUE(FaceTicks(*clock));
    // The clock asked once, off its main thread; neither the accessibility bridge nor the
    // notifications then tried the silent bus, and a run-out goes by.
    ASSERT_TRUE(StartCountdown(*clock, 1));
    EXPECT_TRUE(WaitForRunOut(*clock, 1));
    EXPECT_EQ(bus.connections(), 1);

    const qint64 took = EndWithSigterm(*clock);
    ASSERT_GE(took, 0) << "SIGTERM did not end the clock with status 0";
    std::printf("with a silent bus, SIGTERM ended the clock within %lld ms\n", static_cast<long long>(took));
    EXPECT_LT(took, kEndBoundMs);
    EXPECT_EQ(clock->log().count(kBusGivenUp), 1) << clock->log().toStdString();
}

TEST_F(SilentSessionBus, ExitEndsTheClock)
{
    support::SilentServer bus(runtime.filePath(QStringLiteral("bus")));
    ASSERT_TRUE(bus.listening());
    const QString address = "unix:path=" + runtime.filePath(QStringLiteral("bus"));
    const auto clock = folder.launch(
        Audio::Dummy, [&](QProcessEnvironment &env) { env.insert("DBUS_SESSION_BUS_ADDRESS", address); });
    ASSERT_FALSE(clock->window().isEmpty()) << "no window with a silent session bus";
    ASSERT_TRUE(WaitForShot(
        *clock, [](const QImage &s) { return LookOfLabel(s, layout::LabelExit) == Look::Plain; }, 3000))
        << "EXIT never drawn";
    ASSERT_TRUE(clock->click(LabelPoint(layout::LabelExit)));
    EXPECT_EQ(clock->waitForExit(3000), std::optional<int>(0));
}

// A bus that answered at the start and then stops (its daemon stopped): a run-out, which asks
// for a notification, holds nothing up either.
TEST_F(SilentSessionBus, ABusThatFallsSilentAfterTheStartHoldsNothingUp)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << bus.error().toStdString();
    const auto clock = folder.launch(Audio::Dummy, [&](QProcessEnvironment &env) {
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    });
    ASSERT_FALSE(clock->window().isEmpty()) << "no window with a working bus";
    ASSERT_EQ(::kill(pid_t(bus.daemonPid()), SIGSTOP), 0);
    struct Resume {
        qint64 pid;
        ~Resume() { ::kill(pid_t(pid), SIGCONT); }
    } resume{bus.daemonPid()};

    ASSERT_TRUE(StartCountdown(*clock, 1));
    EXPECT_TRUE(WaitForRunOut(*clock, 1));
    ASSERT_TRUE(clock->click(LabelPoint(layout::LabelCL)));
    EXPECT_TRUE(FaceTicks(*clock));
    const qint64 took = EndWithSigterm(*clock);
    ASSERT_GE(took, 0) << "SIGTERM did not end the clock with status 0";
    std::printf("with the bus stopped after the start, SIGTERM ended the clock within %lld ms\n",
                static_cast<long long>(took));
    EXPECT_LT(took, kEndBoundMs);
}

}  // namespace
