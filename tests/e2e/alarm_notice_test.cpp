// The alarm reaches the user beyond its sound: a desktop notification on a private session bus,
// served by the tests' own notification service, and the window's request for attention.
#include "e2e/e2e_checks.h"
#include "sound/stream_match.h"
#include "support/private_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QThread>
#include <csignal>

#ifndef KIRO_TEST_NOTIFICATIONS
#error "KIRO_TEST_NOTIFICATIONS must name the test notification service"
#endif

using namespace e2e;
using soundtest::Part;
using soundtest::Pcm;

namespace {

// The tests' notification service on a private bus, and what it was asked.
class NotificationService {
public:
    // answerAfterMs: a slow service, whose reply to Notify comes that much later.
    NotificationService(PrivateBus &privateBus, bool answers, int answerAfterMs = 0) : bus(privateBus)
    {
        // A QTemporaryFile has no name until it is opened, and the service takes that name as its
        // first argument.
        log.open();
        QStringList args{log.fileName()};
        if (!answers)
            args << "--never-answer";
        if (answerAfterMs > 0)
            args << "--answer-after" << QString::number(answerAfterMs);
        // A constructor cannot report through ASSERT_TRUE, so the outcome is kept in `ready`, and
        // the tests assert it before they launch the clock.
        ready = bus.startService(process, KIRO_TEST_NOTIFICATIONS, args, "ready");
    }
    ~NotificationService()
    {
        // The wait lets the process end before the members go. They are destroyed in reverse
        // order, so the log file is removed after the QProcess that was given its name.
        process.kill();
        process.waitForFinished(3000);
    }

    bool ready = false;

    // Reads the whole log afresh at each call, one JSON object per line, so the result is a
    // snapshot in the order the service wrote it. An empty list can also mean that the call has
    // not arrived yet.
    QList<QJsonObject> calls(const QString &name)
    {
        QList<QJsonObject> found;
        for (const QByteArray &line : ReadFile(log.fileName()).split('\n')) {
            // An empty or half-written line does not parse and yields an empty object, whose
            // "call" is an empty string and matches no name asked for here. The log can therefore
            // be read while the service is writing to it.
            const QJsonObject call = QJsonDocument::fromJson(line).object();
            if (call["call"].toString() == name)
                found.append(call);
        }
        return found;
    }

    // The first call of that name, waiting for it at most timeoutMs.
    std::optional<QJsonObject> waitFor(const QString &name, int timeoutMs,
                                       const std::function<bool(const QJsonObject &)> &match = {})
    {
        // Set from inside the polled lambda and returned whatever WaitUntil says: a timeout simply
        // leaves it empty.
        std::optional<QJsonObject> found;
        WaitUntil(
            [&] {
                // An empty `match` accepts any call of the name. With a `match`, earlier calls
                // that do not fit are passed over, and the first that fits is taken.
                for (const QJsonObject &call : calls(name))
                    if (!match || match(call)) {
                        found = call;
                        return true;
                    }
                return false;
            },
            timeoutMs, 25);
        return found;
    }

    // What a user's click on the notification's button makes a real service send.
    bool invokeAction(int id, const QString &key)
    {
        // The control object is reached over a connection of the test's own, so the clock sees
        // just what the service then sends it.
        QDBusConnection test = QDBusConnection::connectToBus(bus.address(), "kiro-e2e-control");
        QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/control",
                                                           "org.kiroclock.TestControl", "InvokeAction");
        // The cast decides the D-Bus type: notification ids are unsigned 32-bit on the bus, while
        // the id read from the JSON log is an int, which would be sent as a signed one.
        call << uint(id) << key;
        const QDBusMessage reply = test.call(call, QDBus::Block, 5000);
        // An error reply and a timeout after 5 s both come back as another message type, so either
        // gives false.
        return reply.type() == QDBusMessage::ReplyMessage;
    }

private:
    // Held by reference, so the bus must outlive this object. In the tests the bus is a fixture
    // member and the service a local of the test body, which goes first.
    PrivateBus &bus;
    QTemporaryFile log;
    QProcess process;
};

// The look of an alarm that has been answered, judged from the screenshot alone: the running sign
// is gone and both CL and START are back to plain. The tests pass it to WaitForShot, since the
// picture may change a little after the input.
bool Acknowledged(const QImage &s)
{
    return RunningShown(s) == Shown::No && LookOfLabel(s, layout::LabelCL) == Look::Plain &&
           LookOfLabel(s, layout::LabelStart) == Look::Plain;
}

// Waits until the file has not grown for `quietMs`; false at the deadline.
bool FileSettles(const QString &path, int quietMs, int timeoutMs)
{
    // Quiet time is counted from the last change in size, or from the start if there was none.
    // With quietMs 600 and the last growth seen at 1000 ms, the first poll at 1600 ms or later
    // returns true.
    QElapsedTimer watch;
    watch.start();
    qint64 size = FileSize(path), changedAt = 0;
    while (watch.elapsed() < timeoutMs) {
        QThread::msleep(25);
        const qint64 now = FileSize(path);
        if (now != size) {
            size = now;
            changedAt = watch.elapsed();
        } else if (watch.elapsed() - changedAt >= quietMs) {
            return true;
        }
    }
    // Growth too close to the deadline also ends here: with 600 and 6000 ms, a change seen after
    // 5400 ms leaves no room for the quiet stretch.
    return false;
}

// The alarm as the device received it: end.wav looping (cut anywhere), then end.wav once more to its
// end, then nothing but silence. A device still open from START may hold start.wav before it.
bool AlarmThenOneMoreEnd(const Pcm &stream, const Pcm &start, const Pcm &end)
{
    // A cut loop is the slowest to rule out, so it comes last.
    for (const Part loop : {Part::Looped, Part::Whole, Part::Cut}) {
        // Each round tries the alarm alone and then with start.wav before it, so a stream that
        // fits nothing costs six matches. The segments hold pointers to the samples, which must
        // stay alive during the match.
        const std::vector<soundtest::Segment> alarm{{loop, &end}, {Part::Whole, &end}};
        const std::vector<soundtest::Segment> afterStart{
            {Part::Whole, &start}, {loop, &end}, {Part::Whole, &end}};
        if (soundtest::streamIs(stream, alarm) || soundtest::streamIs(stream, afterStart))
            return true;
    }
    return false;
}

// The numbers for a failed match, all in samples: the length of the recording, where its sound
// begins and ends, and the length of one round of end.wav to compare them with.
std::string DescribeStream(const Pcm &stream, const Pcm &end)
{
    const soundtest::Span loud = soundtest::loudSpan(stream);
    return std::to_string(stream.size()) + " samples recorded, sound from " + std::to_string(loud.first) +
           " to " + std::to_string(loud.last) + "; end.wav has " + std::to_string(end.size());
}

// In timer mode a move over the background acknowledges an alarm.
bool MoveOverBackground(const RunningProgram &clock)
{
    // The geometry may be missing. The point is then worked out from an empty rectangle, but `g
    // &&` below stops before xdotool runs, and the result is false.
    const auto g = clock.geometry();
    // xdotool moves in screen coordinates, so the window's corner is added to the wedge's place
    // inside the window.
    const QPoint at = g.value_or(QRect()).topLeft() + layout::BackgroundWedge;
    return g &&
           Run("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())}).ok();
}

// The id as xdotool prints it, without the line end, so that it can be compared with an id from
// `xdotool search`. It is empty when the command fails, which equals no real window.
QString ActiveWindow()
{
    const CommandResult r = Run("xdotool", {"getactivewindow"}, 3000);
    return r.ok() ? QString::fromUtf8(r.out).trimmed() : QString();
}

// Gives each test a private bus of its own and the samples of both sounds. The bus has no
// notification service until a test creates a NotificationService on it, which lets Unnotified run
// against an empty bus.
class AlarmNotice : public E2ETest {
protected:
    PrivateBus bus;

    void SetUp() override
    {
        E2ETest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(bus.ok()) << bus.error().toStdString();
        // A file that does not parse leaves the samples empty instead of failing here. Tests that
        // compare the recording assert first that `end` is not empty; the others do not need the
        // sounds.
        start =
            soundtest::parseWav(ReadFile(folder.file("start.wav"))).value_or(soundtest::WavFile{}).samples;
        end = soundtest::parseWav(ReadFile(folder.file("end.wav"))).value_or(soundtest::WavFile{}).samples;
    }

    // The address is copied into the lambda, so the edit keeps no reference to the fixture.
    // NotificationLanguage applies it inside a larger edit.
    EnvEdit onBus() const
    {
        return [address = bus.address()](QProcessEnvironment &env) {
            env.insert("DBUS_SESSION_BUS_ADDRESS", address);
        };
    }

    // A countdown of 00:01 dialled on a started clock and run out, and the Notify call it made.
    static ::testing::AssertionResult ranOutWithNotice(RunningProgram &clock, NotificationService &service,
                                                       std::optional<QJsonObject> &notify)
    {
        // The result carries the reason of the first step that failed, so the caller's ASSERT_TRUE
        // can print it. After success `notify` holds a value, and callers read it without another
        // check.
        if (clock.window().isEmpty())
            return ::testing::AssertionFailure() << "no viewable 204 x 104 window appeared";
        if (auto started = StartCountdown(clock, 1); !started)
            return started;
        if (auto ranOut = WaitForRunOut(clock, 1); !ranOut)
            return ranOut;
        // The picture can show the run-out before the service has logged the call, so the call
        // gets 3 s of its own.
        notify = service.waitFor("Notify", 3000);
        if (!notify)
            return ::testing::AssertionFailure() << "no Notify call reached the service";
        return ::testing::AssertionSuccess();
    }

    // Filled by SetUp, as plain samples without the WAV header, the form the recorded stream is
    // compared in.
    Pcm start, end;
};

// The image-data hint's pixels are the packaged 32 x 32 icon's, transparent round the face where
// the window's own icon is black.
::testing::AssertionResult IsThePackagedIcon(const QString &description)
{
    const QByteArray data = QByteArray::fromBase64(description.section(" data ", 1).toLatin1());
    if (data.size() != 32 * 32 * 4)
        return ::testing::AssertionFailure() << "no 32 x 32 RGBA pixels in the hint";
    const QImage sent =
        QImage(reinterpret_cast<const uchar *>(data.constData()), 32, 32, 32 * 4, QImage::Format_RGBA8888)
            .copy();
    const QImage packaged =
        QImage(KIRO_ICON_DIR "/32x32/apps/kiro-clock.png").convertToFormat(QImage::Format_RGBA8888);
    if (packaged.isNull())
        return ::testing::AssertionFailure() << "the packaged icon " KIRO_ICON_DIR "/32x32 cannot be read";
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        if (qAlpha(sent.pixel(corner)) != 0)
            return ::testing::AssertionFailure()
                   << "opaque at the corner " << corner.x() << "," << corner.y();
    if (qAlpha(sent.pixel(16, 16)) != 255)
        return ::testing::AssertionFailure() << "the face's middle is not opaque";
    if (sent != packaged)
        return ::testing::AssertionFailure() << "the pixels differ from the packaged icon's";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(AlarmNotice, RunOutNotifiesOnceAndItsActionAcknowledges)
{
    ASSERT_FALSE(end.empty()) << "end.wav was not built";
    NotificationService service(bus, true);
    ASSERT_TRUE(service.ready) << bus.error().toStdString();
    const auto clock = folder.launch(Audio::Disk, onBus());
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    ASSERT_TRUE(StartCountdown(*clock, 2));
    EXPECT_TRUE(service.calls("Notify").isEmpty()) << "a notification before the run-out";
    ASSERT_TRUE(WaitForRunOut(*clock, 2));

    const auto notify = service.waitFor("Notify", 3000);
    ASSERT_TRUE(notify) << "no Notify call reached the service";
    EXPECT_EQ((*notify)["summary"].toString(), "KIRO-CLOCK");
    EXPECT_EQ((*notify)["body"].toString(), "Countdown of 00:02 finished");
    EXPECT_EQ((*notify)["app_icon"].toString(), "kiro-clock");
    EXPECT_EQ((*notify)["replaces_id"].toInt(), 0);
    const QJsonArray actions = (*notify)["actions"].toArray();
    ASSERT_EQ(actions.size(), 2) << "one action: its key and its label";
    EXPECT_FALSE(actions[1].toString().isEmpty());
    const QJsonObject hints = (*notify)["hints"].toObject();
    EXPECT_TRUE(
        hints["image-data"].toString().startsWith("32x32 stride 128 alpha 1 bits 8 channels 4 bytes 4096"))
        << hints["image-data"].toString().toStdString();
    EXPECT_EQ(hints["desktop-entry"].toString(), "kiro-clock");
    EXPECT_TRUE(IsThePackagedIcon(hints["image-data"].toString()));
    // Critical, a byte as the protocol has it: a service keeps it up until the user acts, as long
    // as the alarm rings.
    EXPECT_EQ(hints["urgency"].toInt(-1), 2)
        << "urgency " << hints["urgency"].toVariant().toString().toStdString();
    EXPECT_EQ((*notify)["hint_types"].toObject()["urgency"].toString().toStdString(), "y");
    EXPECT_EQ((*notify)["expire_timeout"].toInt(-1), 0) << "the notification expires";

    // The alarm loops into its second round before the user answers.
    const qint64 loopBytes = 2 * qint64(end.size() + soundtest::loudSpan(end).first + 4410);
    ASSERT_TRUE(WaitUntil([&] { return FileSize(folder.audioPath()) > loopBytes; }, 5000, 25))
        << "the alarm's loop never reached its second round: " << FileSize(folder.audioPath()) << " bytes";
    const int id = (*notify)["id"].toInt();
    ASSERT_TRUE(service.invokeAction(id, actions[0].toString()));

    EXPECT_TRUE(WaitForShot(*clock, Acknowledged, 4000)) << Describe(clock->shot());
    ASSERT_TRUE(FileSettles(folder.audioPath(), 600, 6000)) << "the sound goes on after the action";
    const Pcm stream = soundtest::readRawS16(folder.audioPath());
    EXPECT_TRUE(AlarmThenOneMoreEnd(stream, start, end)) << DescribeStream(stream, end);
    EXPECT_TRUE(service.waitFor("CloseNotification", 3000, [&](const QJsonObject &c) {
        return c["id"].toInt() == id;
    })) << "the acknowledged alarm's notification stayed";
    EXPECT_EQ(service.calls("Notify").size(), 1);
    EXPECT_TRUE(clock->log().trimmed().isEmpty()) << clock->log().toStdString();
}

// Every way an alarm ends takes its notification away.
struct Ending {
    // Becomes the end of the test's name, so it must be unique among the rows and made of letters,
    // digits and underscores.
    const char *name;
    // Returns false when the input itself could not be made, which the test keeps apart from an
    // alarm that did not end.
    std::function<bool(RunningProgram &)> end;
};

// GoogleTest finds this by the argument's type and prints the name in messages, where it would
// otherwise show the bytes of the struct.
void PrintTo(const Ending &e, std::ostream *os) { *os << e.name; }

// AlarmNotice already brings the test base class, so just the parameter interface is added;
// TestWithParam would bring that base a second time.
class AlarmEnding : public AlarmNotice, public ::testing::WithParamInterface<Ending> {};

TEST_P(AlarmEnding, ClosesTheNotification)
{
    NotificationService service(bus, true);
    ASSERT_TRUE(service.ready) << bus.error().toStdString();
    const auto clock = folder.launch(Audio::Dummy, onBus());
    std::optional<QJsonObject> notify;
    ASSERT_TRUE(ranOutWithNotice(*clock, service, notify));
    // Without this check a notification closed right at the run-out would satisfy the wait below,
    // whatever the ending did.
    EXPECT_TRUE(service.calls("CloseNotification").isEmpty()) << "closed while the alarm rings";

    ASSERT_TRUE(GetParam().end(*clock));
    const int id = (*notify)["id"].toInt();
    EXPECT_TRUE(service.waitFor("CloseNotification", 3000,
                                [&](const QJsonObject &c) { return c["id"].toInt() == id; }))
        << "notification " << id << " stayed after the alarm ended";
    EXPECT_EQ(service.calls("Notify").size(), 1);
}

const Ending endings[] = {
    {"Key", [](RunningProgram &c) { return c.key("space"); }},
    {"MouseMoveOverTheBackground", [](RunningProgram &c) { return MoveOverBackground(c); }},
    {"StartAgain", [](RunningProgram &c) { return c.click(LabelPoint(layout::LabelStart)); }},
    {"Exit",
     [](RunningProgram &c) {
         return c.click(LabelPoint(layout::LabelExit)) && c.waitForExit(3000).has_value();
     }},
    // With the window up, an end signal goes the window's way.
    {"EndSignal",
     [](RunningProgram &c) { return c.signal(SIGTERM) && c.waitForExit(3000) == std::optional<int>(0); }},
};

// The names show in the test list, for example Ways/AlarmEnding.ClosesTheNotification/Key.
INSTANTIATE_TEST_SUITE_P(Ways, AlarmEnding, ::testing::ValuesIn(endings),
                         [](const auto &row) { return std::string(row.param.name); });

// The service logs the Notify call but sends no reply, so the call stays open while the alarm is
// acknowledged. Picture and sound must go the same way as with a service that answers.
TEST_F(AlarmNotice, AServiceThatNeverAnswersHoldsNothingUp)
{
    ASSERT_FALSE(end.empty()) << "end.wav was not built";
    NotificationService service(bus, false);
    ASSERT_TRUE(service.ready) << bus.error().toStdString();
    const auto clock = folder.launch(Audio::Disk, onBus());
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    ASSERT_TRUE(StartCountdown(*clock, 2));
    ASSERT_TRUE(WaitForRunOut(*clock, 2));
    // Makes sure that the unanswered call is already under way before the key is pressed;
    // otherwise the key might come first and the test would show nothing about waiting.
    ASSERT_TRUE(service.waitFor("Notify", 3000)) << "no Notify call reached the service";

    // A blocking call would hold the window for the bus's 25 s: the key must land at once.
    ASSERT_TRUE(clock->key("space")) << "could not focus the window";
    QImage shot;
    EXPECT_TRUE(WaitForShot(*clock, Acknowledged, 4000, &shot)) << Describe(shot);
    ASSERT_TRUE(FileSettles(folder.audioPath(), 600, 6000)) << "the sound goes on after the key";
    const Pcm stream = soundtest::readRawS16(folder.audioPath());
    EXPECT_TRUE(AlarmThenOneMoreEnd(stream, start, end)) << DescribeStream(stream, end);
    EXPECT_TRUE(clock->log().trimmed().isEmpty()) << clock->log().toStdString();
}

// Where no notification can go, the alarm is as it always was, and nothing is printed.
enum class Session { NoBus, BusWithoutService };

void PrintTo(Session s, std::ostream *os) { *os << (s == Session::NoBus ? "NoBus" : "BusWithoutService"); }

// The parameter says whether the clock is given no bus address at all, or a bus on which nothing
// serves notifications.
class Unnotified : public AlarmNotice, public ::testing::WithParamInterface<Session> {};

TEST_P(Unnotified, RunsOutAndIsAcknowledgedAsBefore)
{
    ASSERT_FALSE(end.empty()) << "end.wav was not built";
    const EnvEdit noBus = [](QProcessEnvironment &env) {
        env.remove("DBUS_SESSION_BUS_ADDRESS");  // and XDG_RUNTIME_DIR, the app folder, has no bus socket
    };
    // BusWithoutService uses the fixture's bus, but this test creates no NotificationService on
    // it, so Notify has nobody to go to.
    const auto clock = folder.launch(Audio::Disk, GetParam() == Session::NoBus ? noBus : onBus());
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    ASSERT_TRUE(StartCountdown(*clock, 2));
    ASSERT_TRUE(WaitForRunOut(*clock, 2));
    // Two bytes per sample make this limit one whole end.wav: with 44100 samples the file must
    // pass 88200 bytes before the key is pressed.
    ASSERT_TRUE(WaitUntil([&] { return FileSize(folder.audioPath()) > 2 * qint64(end.size()); }, 4000, 25))
        << "the alarm did not sound";
    ASSERT_TRUE(clock->key("space")) << "could not focus the window";
    QImage shot;
    EXPECT_TRUE(WaitForShot(*clock, Acknowledged, 4000, &shot)) << Describe(shot);
    ASSERT_TRUE(FileSettles(folder.audioPath(), 600, 6000)) << "the sound goes on after the key";
    const Pcm stream = soundtest::readRawS16(folder.audioPath());
    EXPECT_TRUE(AlarmThenOneMoreEnd(stream, start, end)) << DescribeStream(stream, end);
    // A missing bus or a refused call must not show in the program's output either.
    EXPECT_TRUE(clock->log().trimmed().isEmpty()) << clock->log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sessions, Unnotified, ::testing::Values(Session::NoBus, Session::BusWithoutService),
                         [](const auto &row) {
                             return std::string(row.param == Session::NoBus ? "NoBus" : "BusWithoutService");
                         });

TEST_F(AlarmNotice, AnInactiveWindowAsksForAttentionUntilAMoveAcknowledges)
{
    const auto clock = folder.launch();
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    // Taking the focus away and the check for an early request must both fit into these three
    // seconds, since that check has to come before the run-out.
    ASSERT_TRUE(StartCountdown(*clock, 3));

    // Another window takes the focus while the countdown runs.
    QProcess other;
    // A window of 120 by 120 pixels placed at 700, 500. It must not cover the clock, or the later
    // mouse move would land on xlogo.
    other.start("xlogo", {"-geometry", "120x120+700+500"});
    ASSERT_TRUE(other.waitForStarted(5000)) << "cannot start xlogo (package x11-apps)";
    // The search may print several ids, one per line, and the first is used. If it prints nothing,
    // value(0) on the empty list gives an empty string, which the assertion below catches.
    const QString otherWindow = [&] {
        // xlogo gives no process id; its class names it.
        const CommandResult found =
            e2e::Run("xdotool", {"search", "--sync", "--onlyvisible", "--class", "xlogo"}, 10000);
        return QString::fromUtf8(found.out).split('\n', Qt::SkipEmptyParts).value(0).trimmed();
    }();
    ASSERT_FALSE(otherWindow.isEmpty()) << "xlogo's window never showed";
    // The outcome is not read here, because the poll that follows asks which window is really
    // active.
    e2e::Run("xdotool", {"windowactivate", "--sync", otherWindow}, 3000);
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow() == otherWindow; }, 3000, 50))
        << "xlogo did not take the focus";
    // A clock that asked as soon as it lost the focus would pass the check after the run-out, so
    // its absence is shown first.
    EXPECT_FALSE(clock->netWmState().contains("_NET_WM_STATE_DEMANDS_ATTENTION"))
        << "asked before the run-out";

    ASSERT_TRUE(WaitForRunOut(*clock, 3));
    // The window manager keeps this property and changes it on request, some time after the clock
    // has asked, so it is polled.
    EXPECT_TRUE(
        WaitUntil([&] { return clock->netWmState().contains("_NET_WM_STATE_DEMANDS_ATTENTION"); }, 3000, 50))
        << "no request for attention: " << clock->netWmState().join(' ').toStdString();

    // A move over the background acknowledges in timer mode and leaves the focus where it was.
    ASSERT_TRUE(MoveOverBackground(*clock));
    QImage shot;
    EXPECT_TRUE(WaitForShot(*clock, Acknowledged, 4000, &shot)) << Describe(shot);
    EXPECT_TRUE(
        WaitUntil([&] { return !clock->netWmState().contains("_NET_WM_STATE_DEMANDS_ATTENTION"); }, 3000, 50))
        << "the request stayed after the acknowledgement";
    // Getting the focus can clear the request too, so its disappearance counts for the clock only
    // if xlogo is still the active window.
    EXPECT_EQ(ActiveWindow(), otherWindow)
        << "the clock took the focus: the request was not ours to withdraw";
    // All states share one list, and withdrawing the request must take out a single entry.
    EXPECT_TRUE(clock->netWmState().contains("_NET_WM_STATE_SKIP_TASKBAR")) << "the other states went too";
    // Reached when no assertion has ended the test early; in that case the destructor of QProcess
    // kills xlogo.
    other.kill();
    other.waitForFinished(3000);
}

// The notification speaks the user's language, and English where the clock has none of it.
struct NotificationWords {
    const char *name;
    // Put into the program's LANG. The texts below are UTF-8 and are decoded with fromUtf8 before
    // they are compared.
    const char *lang;
    const char *summary;
    const char *body;
    const char *action;
};

void PrintTo(const NotificationWords &w, std::ostream *os) { *os << w.name; }

class NotificationLanguage : public AlarmNotice, public ::testing::WithParamInterface<NotificationWords> {};

// Runs the same one-second countdown in each language, which is why the expected bodies name
// 00:01. The sound is not looked at, so the dummy audio output is enough.
TEST_P(NotificationLanguage, SummaryBodyAndAction)
{
    const NotificationWords &words = GetParam();
    NotificationService service(bus, true);
    ASSERT_TRUE(service.ready) << bus.error().toStdString();
    const auto clock = folder.launch(Audio::Dummy, [&](QProcessEnvironment &env) {
        onBus()(env);
        env.insert("LANG", words.lang);
    });
    std::optional<QJsonObject> notify;
    ASSERT_TRUE(ranOutWithNotice(*clock, service, notify));
    EXPECT_EQ((*notify)["summary"].toString(), QString::fromUtf8(words.summary));
    EXPECT_EQ((*notify)["body"].toString(), QString::fromUtf8(words.body));
    const QJsonArray actions = (*notify)["actions"].toArray();
    ASSERT_EQ(actions.size(), 2);
    // The service sends this key back when the button is pressed, so it has to be the same string
    // in each language.
    EXPECT_EQ(actions[0].toString(), "stop-alarm") << "the action's key is no text to translate";
    EXPECT_EQ(actions[1].toString(), QString::fromUtf8(words.action));
}

// The second row names a locale that does not exist and expects the English texts. The summary is
// the same in both rows.
INSTANTIATE_TEST_SUITE_P(
    Languages, NotificationLanguage,
    ::testing::Values(NotificationWords{"japanese", "ja_JP.UTF-8", "KIRO-CLOCK",
                                        "00:01 のカウントダウンが終了しました", "アラームを止める"},
                      NotificationWords{"unknown_locale", "xx_YY.UTF-8", "KIRO-CLOCK",
                                        "Countdown of 00:01 finished", "Stop the alarm"}),
    [](const auto &row) { return std::string(row.param.name); });

// The service answers Notify only after the user has already ended the alarm: the notification,
// shown by then, is closed as soon as its id is known.
TEST_F(AlarmNotice, ALateAnswerStillWithdrawsTheNotificationOfAnEndedAlarm)
{
    // The call is logged when it arrives and answered 2500 ms later. The run-out must be seen and
    // the key pressed within that time.
    NotificationService service(bus, true, 2500);
    ASSERT_TRUE(service.ready) << bus.error().toStdString();
    const auto clock = folder.launch(Audio::Dummy, onBus());
    std::optional<QJsonObject> notify;
    ASSERT_TRUE(ranOutWithNotice(*clock, service, notify));
    ASSERT_TRUE(clock->key("a"));
    ASSERT_TRUE(WaitForShot(*clock, Acknowledged, 3000)) << Describe(clock->shot());
    // Shows that the order is the intended one: had the answer come first, the close below would
    // be that of an ordinary alarm.
    EXPECT_TRUE(service.calls("Answered").isEmpty()) << "the service answered before the alarm ended";

    // Taken from the log entry of the Notify call, so the test knows the id before the clock has
    // been told it.
    const int id = (*notify)["id"].toInt();
    // The 6 s cover what is left of the 2500 ms delay as well as the close call that follows the
    // answer.
    EXPECT_TRUE(service.waitFor("CloseNotification", 6000, [&](const QJsonObject &c) {
        return c["id"].toInt() == id;
    })) << "the notification of the ended alarm stayed";
    EXPECT_EQ(service.calls("Answered").size(), 1);
}
