// The clock as a screen reader user hears it: orca started after the clock, as on a desktop, speaking
// through speech-dispatcher into a file (a generic module that appends each text it is given), on a
// session bus of the test's own with its own accessibility bus. Orca's commands are its desktop
// layout's keys: KP_Enter "where am I", KP_8 and KP_9 flat review's current and next line.
#include "e2e/e2e_checks.h"
#include "support/private_bus.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

using namespace e2e;

namespace {

constexpr char kSpeechConfig[] = R"(AddModule "file" "sd_generic" "file.conf"
DefaultModule file
AudioOutputMethod "libao"
)";

// %1: the file that collects what would be said.
constexpr char kFileModule[] = R"(GenericExecuteSynth "printf '%s\\n' \'$DATA\' >> %1"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "plain"
)";

bool WriteFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

class ScreenReaderSpeech : public E2ETest {
protected:
    PrivateBus bus;
    // Speech-dispatcher's socket lies in here: a path short whatever TMPDIR is.
    QTemporaryDir runtime{"/tmp/kiro-speech-XXXXXX"};
    QProcess launcher, speech, orca;
    QString home, saidFile;

    void SetUp() override
    {
        E2ETest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char *program : {"orca", "speech-dispatcher"})
            if (QStandardPaths::findExecutable(program).isEmpty())
                GTEST_SKIP() << program << " is not installed (packages orca, speech-dispatcher)";
        ASSERT_TRUE(bus.ok()) << bus.error().toStdString();
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(bus.startAccessibilityBus(launcher)) << bus.error().toStdString();
        home = bus.folder() + "/home";
        saidFile = bus.folder() + "/said.txt";
        const QString config = bus.folder() + "/speech";
        ASSERT_TRUE(QDir().mkpath(config + "/modules") && QDir().mkpath(home));
        ASSERT_TRUE(WriteFile(config + "/speechd.conf", kSpeechConfig));
        ASSERT_TRUE(WriteFile(config + "/modules/file.conf", QString(kFileModule).arg(saidFile)));
        ASSERT_TRUE(WriteFile(home + "/.libao", "default_driver=null\n"));  // nothing is played
        speech.setProcessEnvironment(session());
        speech.setStandardOutputFile(bus.folder() + "/speech.log");
        speech.setStandardErrorFile(bus.folder() + "/speech.log");
        speech.start("speech-dispatcher",
                     {"-s", "-t", "0", "-C", config, "-c", "unix_socket", "-L", bus.folder()});
        ASSERT_TRUE(speech.waitForStarted(5000));
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(socket()); }, 10000, 50))
            << "speech-dispatcher made no socket " << socket().toStdString();
    }

    void TearDown() override
    {
        StopProcess(orca);
        StopProcess(speech);
        StopProcess(launcher);
    }

    QString socket() const { return runtime.path() + "/speech-dispatcher/speechd.sock"; }

    // The private session, with a home of its own so that no setting of this machine's user counts.
    QProcessEnvironment session() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.insert("XDG_DATA_HOME", home + "/.local/share");
        env.insert("XDG_CACHE_HOME", home + "/.cache");
        env.insert("GSETTINGS_BACKEND", "memory");
        env.insert("SPEECHD_ADDRESS", "unix_socket:" + socket());
        env.remove("LANG");
        env.remove("LANGUAGE");
        env.remove("LC_ALL");
        return env;
    }

    bool startOrca()
    {
        orca.setProcessEnvironment(session());
        orca.setStandardOutputFile(bus.folder() + "/orca.log");
        orca.setStandardErrorFile(bus.folder() + "/orca.log");
        orca.start("orca", {"-u", home + "/orca"});
        return orca.waitForStarted(5000);
    }

    QString said() const
    {
        QFile file(saidFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Keeps what was said so far for the transcript the test prints, and starts afresh.
    void forgetSaid()
    {
        transcript += said();
        QFile(saidFile).resize(0);
    }
    QString transcript;

    // Waits until what orca said matches `pattern`; the match, or an empty string.
    QString hears(const QString &pattern, int timeoutMs) const
    {
        const QRegularExpression expression(pattern);
        QString heard;
        WaitUntil(
            [&] {
                const QRegularExpressionMatch m = expression.match(QString(said()).replace('\n', ' '));
                heard = m.hasMatch() ? m.captured(0) : QString();
                return m.hasMatch();
            },
            timeoutMs, 50);
        return heard;
    }

    std::string log() const
    {
        QFile file(bus.folder() + "/orca.log");
        return file.open(QIODevice::ReadOnly) ? file.readAll().right(2000).toStdString() : std::string();
    }
};

// How far apart two "HH:MM:SS" readings are, in seconds (across midnight too).
int SecondsApart(const QString &reading, const QTime &now)
{
    const QTime read = QTime::fromString(reading.left(8), "HH:mm:ss");
    if (!read.isValid())
        return 86400;
    const int apart = std::abs(read.secsTo(now));
    return std::min(apart, 86400 - apart);
}

}  // namespace

TEST_F(ScreenReaderSpeech, OrcaStartedAfterTheClockSpeaksItsReading)
{
    const auto clock = folder.launch(Audio::Dummy, [address = bus.address()](QProcessEnvironment &env) {
        env.insert("DBUS_SESSION_BUS_ADDRESS", address);
    });
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    ASSERT_TRUE(startOrca());
    ASSERT_FALSE(hears("Screen reader on", 20000).isEmpty()) << "orca did not start speaking\n" << log();

    // Orca meets the window: its name and role, then the face's reading.
    const QString reading = "(\\d\\d:\\d\\d:\\d\\d), (AM|PM)";
    ASSERT_TRUE(clock->activate());
    const QString met = hears("KIRO-CLOCK frame\\. " + reading, 5000);
    EXPECT_FALSE(met.isEmpty()) << "orca said: " << said().toStdString();
    EXPECT_LE(SecondsApart(met.mid(met.indexOf(':') - 2), QTime::currentTime()), 3) << met.toStdString();

    // "Where am I".
    forgetSaid();
    ASSERT_TRUE(clock->keyToFocus("KP_Enter"));
    const QString whereAmI = hears("KIRO-CLOCK frame " + reading, 5000);
    EXPECT_FALSE(whereAmI.isEmpty()) << "orca said: " << said().toStdString();
    EXPECT_LE(SecondsApart(whereAmI.mid(whereAmI.indexOf(':') - 2), QTime::currentTime()), 3)
        << whereAmI.toStdString();

    // Flat review: the caption's line, then the face's, which holds the reading alone.
    forgetSaid();
    ASSERT_TRUE(clock->keyToFocus("KP_8"));
    EXPECT_FALSE(hears(QString::fromUtf8("現在時刻"), 5000).isEmpty())
        << "orca said: " << said().toStdString();
    forgetSaid();
    ASSERT_TRUE(clock->keyToFocus("KP_9"));
    EXPECT_FALSE(hears("(^|\\s)\\d\\d:\\d\\d:\\d\\d\\s*$", 5000).isEmpty())
        << "flat review of the face said: " << said().toStdString();

    // A countdown of 00:03: counting, then ringing, each told on "where am I".
    ASSERT_TRUE(clock->click(layout::LabelTM + QPoint(5, 5)));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(clock->click(DigitPoint(layout::secondPairOnes)));
    forgetSaid();
    ASSERT_TRUE(clock->keyToFocus("KP_Enter"));
    EXPECT_FALSE(hears("KIRO-CLOCK frame 00:03\\b", 5000).isEmpty()) << "orca said: " << said().toStdString();
    ASSERT_TRUE(clock->click(layout::LabelStart + QPoint(5, 5)));
    forgetSaid();
    ASSERT_TRUE(clock->keyToFocus("KP_Enter"));
    EXPECT_FALSE(hears("KIRO-CLOCK frame 00:0[0-3], timing in progress", 3000).isEmpty())
        << "orca said: " << said().toStdString();
    QTest::qWait(3500);
    forgetSaid();
    ASSERT_TRUE(clock->keyToFocus("KP_Enter"));
    EXPECT_FALSE(hears("KIRO-CLOCK frame 00:00, countdown finished, alarm ringing", 5000).isEmpty())
        << "orca said: " << said().toStdString();

    // Stopped 1.3 s into a countdown of 00:09: the hundredths count.
    ASSERT_TRUE(clock->key("space"));  // the alarm acknowledged
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(clock->click(DigitPoint(layout::secondPairOnes)));
    ASSERT_TRUE(clock->click(layout::LabelStart + QPoint(5, 5)));
    QTest::qWait(1300);
    ASSERT_TRUE(clock->click(layout::LabelStop + QPoint(5, 5)));
    forgetSaid();
    ASSERT_TRUE(clock->keyToFocus("KP_Enter"));
    // A stop on a whole hundredth of zero (one in a hundred) reads without them.
    EXPECT_FALSE(hears("KIRO-CLOCK frame 00:0[6-8](\\.\\d\\d)?\\b(?!, timing)", 5000).isEmpty())
        << "orca said: " << said().toStdString();
    forgetSaid();
    std::printf("orca said, in order:\n%s\n", qPrintable(transcript));
    EXPECT_TRUE(clock->running());
}
