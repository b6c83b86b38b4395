#pragma once
// The thin layers that stand in for the operating system. Handlers reach the outside world only
// through these, so tests can swap any of them for a double.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QImage;
class QWidget;

namespace platform {

// Local time of day; each part is its own query, so two reads may straddle a change.
class TimeOfDay {
public:
    virtual ~TimeOfDay() = default;
    virtual int Hour() = 0;
    virtual int Minute() = 0;
    virtual int Second() = 0;
    // The wall clock itself, for timers that tick on its second.
    virtual int64_t MicrosecondsSinceEpoch() = 0;
};

// Milliseconds since boot, counting suspended time too, never wrapping.
class TickCounter {
public:
    virtual ~TickCounter() = default;
    virtual int64_t GetTickCount() = 0;
};

// Delivers all pending events, then returns. The real one waits for an event or for the next
// hundredth of a second, whichever comes first, so a run loop built on it does not spin.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void DoEvents() = 0;
    // Where in each hundredth the sleep ends: the tick counter's value mod 10. A run sets it just
    // after the moment its face changes, so that timer jitter never makes it skip a hundredth.
    virtual void SetWakePhase(int tickMod10) { (void)tickMod10; }
};

// Sound flags, as the old multimedia API numbered them.
constexpr int SND_SYNC = 0;
constexpr int SND_ASYNC = 1;
constexpr int SND_LOOP = 8;

class Sound {
public:
    virtual ~Sound() = default;
    // Every call stops whatever is still playing. SND_SYNC returns once the sound has ended.
    virtual bool sndPlaySoundA(const QString &fileName, int flags) = 0;
    // Silences the device before the process ends.
    virtual void StopAll() {}
};

// The private-profile (INI file) API. Texts are Unicode here; the file's encoding is the layer's business.
class Profile {
public:
    virtual ~Profile() = default;
    virtual int32_t GetPrivateProfileIntA(const QString &section, const QString &key, int32_t defaultValue,
                                          const QString &path) = 0;
    // At most 127 bytes of the stored value (in the file's encoding), never half a character.
    virtual QString GetPrivateProfileStringA(const QString &section, const QString &key,
                                             const QString &defaultValue, const QString &path) = 0;
    virtual bool WritePrivateProfileStringA(const QString &section, const QString &key, const QString &value,
                                            const QString &path) = 0;
};

// The band of windows that stay above all others.
class TopmostBand {
public:
    virtual ~TopmostBand() = default;
    // Puts the window into (true) or out of the band, keeping place and size, and shows it.
    virtual bool SetWindowPos(QWidget *window, bool topmost) = 0;
};

// What the handlers need of the X11 window system beyond Qt: task-bar hints, the real place of the
// window, the screens, and pushing requests out before the process ends.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Keeps the window off the task bar and the pager; call before the native window is mapped.
    virtual void SkipTaskbar(QWidget *window) = 0;
    // Where the window's top-left corner really is on the root window, in device pixels.
    virtual std::optional<QPoint> PlaceOnScreen(QWidget *window) = 0;
    // The screens' rectangles in logical pixels.
    virtual QList<QRect> Screens() = 0;
    // Sends every request still buffered to the server.
    virtual void Flush() = 0;
    // Asks the window manager to draw the user's eye to the window (true), or withdraws the request.
    virtual void DemandAttention(QWidget *window, bool on) = 0;
};

// Desktop notifications of the alarm, through the session's notification service when there is one.
// Nothing here waits for the service: with none, or a hung one, each call returns at once.
class Notifier {
public:
    virtual ~Notifier() = default;
    // A countdown of `length` ("MM:SS") has run out. `acknowledge` runs, from the event loop, when the
    // user takes the notification's action, unless AlarmEnded came first.
    virtual void AlarmStarted(const QString &length, const QImage &icon,
                              std::function<void()> acknowledge) = 0;
    // The alarm is over, whichever way: the notification goes, also if it has not been shown yet.
    // Cheap when there is none.
    virtual void AlarmEnded() = 0;
};

// Before the application object exists: chooses the X11 platform and checks that a display can be
// reached, printing one line when it cannot.
bool PrepareWindowSystem();

class ProgramLocation {
public:
    virtual ~ProgramLocation() = default;
    virtual QString AppPath() = 0;  // directory of the executable, no trailing slash
    virtual QString EXEName() = 0;  // base name of the executable, as the system reports it
    virtual QString InstallPath() = 0;  // the binary folder the build was configured to install into
};

class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    // Ends the process at once; no handler runs afterwards.
    virtual void End() = 0;
};

struct Services {
    TimeOfDay *timeOfDay = nullptr;
    TickCounter *tickCounter = nullptr;
    EventPump *eventPump = nullptr;
    Sound *sound = nullptr;
    Profile *profile = nullptr;
    TopmostBand *topmost = nullptr;
    WindowSystem *windowSystem = nullptr;
    Notifier *notifier = nullptr;
    ProgramLocation *location = nullptr;
    ProgramEnd *programEnd = nullptr;
};

// The services in use. Until install() is called these are the real ones, made on first use.
Services &services();
// Replaces the services; null members keep the current ones.
void install(const Services &replacement);

inline TimeOfDay &timeOfDay() { return *services().timeOfDay; }
inline TickCounter &tickCounter() { return *services().tickCounter; }
inline EventPump &eventPump() { return *services().eventPump; }
inline Sound &sound() { return *services().sound; }
inline Profile &profile() { return *services().profile; }
inline TopmostBand &topmost() { return *services().topmost; }
inline WindowSystem &windowSystem() { return *services().windowSystem; }
inline Notifier &notifier() { return *services().notifier; }
inline ProgramLocation &location() { return *services().location; }
inline ProgramEnd &programEnd() { return *services().programEnd; }

}  // namespace platform
