#pragma once
// Drives the real program under X: a private copy of the binary in a temporary folder, found by
// its process id, clicked and typed at with xdotool, read back from screenshots.
#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace e2e {

// Places on the window, relative to its top-left corner.
namespace layout {
constexpr QPoint Picture1{24, 30}, Picture2{42, 30}, Picture4{72, 30}, Picture5{90, 30};
constexpr QPoint Image1{120, 36}, Image2{138, 36};
constexpr QPoint Running{162, 36}, Am{162, 24}, Pm{162, 48};
constexpr QPoint LabelCL{27, 72}, LabelTM{45, 72}, LabelStart{66, 72}, LabelStop{111, 72};
constexpr QPoint LabelExit{162, 75}, LabelTop{135, 90}, Caption{21, 18};
constexpr int LabelHeight = 11, CaptionHeight = 12;
// Background points that lie under no control.
constexpr QPoint BackgroundTopBand{150, 20}, BackgroundWedge{5, 50};
} // namespace layout

// Skips the test when there is no X display to run on.
#define E2E_REQUIRE_DISPLAY()                                                                                \
    do {                                                                                                     \
        if (qEnvironmentVariableIsEmpty("DISPLAY"))                                                          \
            GTEST_SKIP() << "DISPLAY is not set: end-to-end tests need an X server";                         \
    } while (0)

struct CommandResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool ok() const { return started && !timedOut && exitCode == 0; }
};

// Runs a command to its end, killing it after timeoutMs.
CommandResult Run(const QString &program, const QStringList &args, int timeoutMs = 5000);

// Polls until `condition` holds or the deadline passes; true when it held.
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs, int pollMs = 20);

// Puts the pointer where no test window is, so a new window never starts under it.
void ParkPointer();

// What the six digit slots show; -1 where no glyph matches.
struct Face {
    std::array<int, 6> digits{-1, -1, -1, -1, -1, -1};
    bool complete() const;
    int pair(int index) const; // 0: slots 1-2, 1: slots 4-5, 2: the small slots; -1 if unread
    QString text() const;      // "HH MM SS", '?' for an unread digit
    bool operator==(const Face &other) const { return digits == other.digits; }
};
Face ReadFace(const QImage &shot);
Face FaceOf(int first, int second, int third); // a face from three two-digit values

enum class Shown { Yes, No, Unclear };
const char *ToString(Shown shown);
Shown AmShown(const QImage &shot);
Shown PmShown(const QImage &shot);
Shown RunningShown(const QImage &shot);

// How a label box looks: hidden (the background shows), plain (orange on black), selected (black on red).
enum class Look { Hidden, Plain, Selected, Other };
const char *ToString(Look look);
Look LookOfLabel(const QImage &shot, QPoint leftTop);

// True when `area` of the screenshot equals the same area of the window's own background.
bool ShowsBackground(const QImage &shot, const QRect &area);

using Ini = QMap<QString, QMap<QString, QString>>; // section -> key -> value

enum class Audio { Dummy, Disk };

class Clock;

// Changes the environment a copy starts in. By default it has no session bus, so that no test
// talks to the desktop's; a test that wants one gives its own.
using EnvEdit = std::function<void(QProcessEnvironment &)>;

// A temporary folder holding a copy of the program and, when the build has them, its sounds.
class AppDir {
public:
    AppDir();
    bool ready() const { return ready_; }
    QString error() const { return error_; }
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.filePath(name); }
    QString iniPath() const { return file("kiro-clock.ini"); }
    QString audioPath() const { return file("audio.raw"); }
    bool hasSound(const QString &name) const;
    Ini readIni() const;
    QByteArray iniBytes() const;
    // Starts the copy and waits for its window; check Clock::window() for success.
    std::unique_ptr<Clock> launch(Audio audio = Audio::Dummy, const EnvEdit &edit = {});

private:
    QTemporaryDir dir_;
    bool ready_ = false;
    QString error_;
};

// One running instance of the program.
class Clock {
public:
    Clock(const AppDir &dir, Audio audio, const EnvEdit &edit = {});
    ~Clock();
    Clock(const Clock &) = delete;
    Clock &operator=(const Clock &) = delete;

    bool running() const { return process_.state() != QProcess::NotRunning; }
    qint64 pid() const { return process_.processId(); }
    QString window() const { return window_; } // empty when none was found
    int viewableWindows() const { return viewableWindows_; }
    QString log(); // what the program printed so far

    std::optional<QRect> geometry() const; // on the screen, from the X server
    QImage shot() const;                   // 204 x 104, or null on failure
    QStringList netWmState() const;
    QString wmName() const;

    // Pointer and keys, in window coordinates (the window's current place is added).
    bool click(QPoint at, int button = 1, int count = 1);
    // Presses at `from`, moves by `travel` like a hand would (a first short step, then even steps),
    // releases. Returns false if a command failed.
    bool drag(QPoint from, QPoint travel, int button);
    bool activate();
    bool key(const QString &keys);

    // Waits for the process to end; the exit code, or nullopt on timeout or a crash.
    std::optional<int> waitForExit(int timeoutMs);

private:
    bool findWindow();

    QProcess process_;
    QByteArray output_;
    QString window_;
    int viewableWindows_ = 0;
};

// Reads a screenshot and polls until `condition` holds for it; the last one is left in *last.
bool WaitForShot(const Clock &clock, const std::function<bool(const QImage &)> &condition, int timeoutMs,
                 QImage *last = nullptr);

// Raw samples of a WAV file in the audio device's format (16-bit mono PCM at 44100 Hz), which reach
// the device unchanged; empty if the file cannot be read or is in another format.
QByteArray WavSamples(const QString &path);
// A loud stretch of `samples`, long enough to be recognised in a recording.
QByteArray Fingerprint(const QByteArray &samples);

qint64 FileSize(const QString &path);
QByteArray ReadFile(const QString &path);

} // namespace e2e
