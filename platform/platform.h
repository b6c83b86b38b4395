#pragma once
// The thin layers that stand in for the operating system. Handlers reach the outside world only
// through these, so tests can swap any of them for a double.
#include "profile/profile.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QImage;
class QWidget;

namespace platform {

// The local time of day at one instant.
struct ClockReading {
    int hour = 0;    // 0 to 23
    int minute = 0;  // 0 to 59
    int second = 0;  // 0 to 59; a leap second reads as 59
    bool operator==(const ClockReading &) const = default;
};

class TimeOfDay {
public:
    virtual ~TimeOfDay() = default;
    // Hour, minute and second from one reading of the clock, so that they never straddle a change.
    virtual ClockReading now() = 0;
    // The wall clock itself, for timers that tick on its second.
    virtual int64_t microsecondsSinceEpoch() = 0;
};

// A one-shot timer on the wall clock. Because it waits for a moment of the wall clock rather than
// for a length of time, a clock that is set (by hand or by time sync) or a resume from suspend is
// seen at once instead of when the old wait would have ended.
class WallClockTimer {
public:
    virtual ~WallClockTimer() = default;
    // Runs the timer's handler once, when the wall clock reaches the moment given (microseconds
    // since the epoch), or as soon as the clock is set before that. Replaces any earlier moment.
    virtual void fireAt(int64_t microsecondsSinceEpoch) = 0;
    virtual void cancel() = 0;
};

class WallClockTimers {
public:
    virtual ~WallClockTimers() = default;
    // The handler runs from the event loop.
    virtual std::unique_ptr<WallClockTimer> make(std::function<void()> onFire) = 0;
};

// Milliseconds since boot, counting suspended time too, never wrapping.
class TickCounter {
public:
    virtual ~TickCounter() = default;
    virtual int64_t now() = 0;
};

// A one-shot timer on the tick counter, for the moments a run's face changes. Its handler runs
// from the event loop, at or just after the tick asked for; nothing runs in between.
class TickTimer {
public:
    virtual ~TickTimer() = default;
    // Replaces any earlier moment; a moment already past fires at once.
    virtual void fireAt(int64_t tick) = 0;
    virtual void cancel() = 0;
};

class TickTimers {
public:
    virtual ~TickTimers() = default;
    virtual std::unique_ptr<TickTimer> make(std::function<void()> onFire) = 0;
};

enum class Repeat { Once, Loop };
enum class Wait { UntilEnd, No };

class Sound {
public:
    virtual ~Sound() = default;
    // Every call stops whatever is still playing. Wait::UntilEnd returns once the sound has ended;
    // a loop never waits, or it would never return. A null name only stops.
    virtual bool play(const QString &fileName, Repeat repeat, Wait wait) = 0;
    // Silences the device before the process ends.
    virtual void stopAll() {}
};

// The band of windows that stay above all others.
class TopmostBand {
public:
    virtual ~TopmostBand() = default;
    // Puts the window into (true) or out of the band, keeping place and size, and shows it.
    virtual bool setTopmost(QWidget *window, bool topmost) = 0;
};

// What the handlers need of the X11 window system beyond Qt: task-bar hints, the real place of the
// window, the screens, pushing requests out before the process ends, and the keyboard focus.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Keeps the window off the task bar and the pager; call before the native window is mapped.
    virtual void skipTaskbar(QWidget *window) = 0;
    // Where the window's top-left corner really is on the root window, in device pixels, frame
    // included: the corner of the frame a window manager puts round it (some do even round a
    // frameless window), which is the place a move asks for and a start restores.
    virtual std::optional<QPoint> placeOnScreen(QWidget *window) = 0;
    // Calls `then` from the event loop with true once the window system has the window (frame
    // included) at `asked`, in device pixels, or with false when it has not within `waitMs`: a window
    // manager may refuse a move, or confirm it only after the next.
    virtual void confirmPlace(QWidget *window, QPoint asked, int waitMs, std::function<void(bool)> then) = 0;
    // The screens' rectangles in logical pixels.
    virtual QList<QRect> screenAreas() = 0;
    // Calls `then` from the event loop whenever a screen comes, goes or changes its rectangle.
    virtual void whenScreensChange(std::function<void()> then) = 0;
    // Sends every request still buffered to the server.
    virtual void flush() = 0;
    // Shows the window (also one hidden, unmapped by another client or minimised), raises it and
    // gives it the keyboard focus, through the window manager when one runs. A window not on screen
    // yet is activated as soon as it is.
    virtual void activate(QWidget *window) = 0;
    // Calls `then` when another client destroys the window (xdotool windowclose does): Qt would
    // carry on without it, a process with nothing on the screen.
    virtual void whenDestroyedFromOutside(QWidget *window, std::function<void()> then) = 0;
    // Puts RGB32 device pixels straight onto the window, at a place in device pixels, without the
    // toolkit's repaint. False when that cannot be done here: then repaint the usual way.
    virtual bool putImage(QWidget *window, QPoint devicePlace, const QImage &pixels) = 0;
    // Asks the window manager to draw the user's eye to the window (true), or withdraws the request.
    virtual void demandAttention(QWidget *window, bool on) = 0;
};

// Desktop notifications of the alarm, through the session's notification service when there is one.
// Nothing here waits for the service: with none, or a hung one, each call returns at once.
class Notifier {
public:
    virtual ~Notifier() = default;
    // A countdown of `length` ("MM:SS") has run out. `acknowledge` runs, from the event loop, when the
    // user takes the notification's action, unless alarmEnded came first.
    virtual void alarmStarted(const QString &length, const QImage &icon,
                              std::function<void()> acknowledge) = 0;
    // The alarm is over, whichever way: the notification goes, also if it has not been shown yet.
    // Cheap when there is none.
    virtual void alarmEnded() = 0;
};

// The session's request for assistive technology (org.a11y.Status: a screen reader, a magnifier),
// which may come long after the clock started, and the toolkit's bridge that serves it.
class AccessibilityStatus {
public:
    virtual ~AccessibilityStatus() = default;
    // Once, after the application object and before the first control exists: takes hold of the
    // toolkit's bridge so that it can be brought up later. Prints one line when it cannot.
    virtual void prepare() = 0;
    // Calls `then` from the event loop with true when assistive technology listens (the session asks
    // for it and the bridge is up, brought up now if need be) and with false when the session stops
    // asking. Nothing is asked of a session without a bus, no call waits, and no service is started.
    virtual void watch(std::function<void(bool listening)> then) = 0;
};

// Before the application object exists: chooses the X11 platform and the session bus, and checks
// that a display can be reached, printing one line when it cannot.
bool PrepareWindowSystem();

// Before anything reaches D-Bus (the notifications, Qt's accessibility bridge): with no bus address
// in the environment, the user's own $XDG_RUNTIME_DIR/bus if there is one, else an address that
// makes every connection fail at once. The clock never has a bus started for it.
void ChooseSessionBus();

class ProgramLocation {
public:
    virtual ~ProgramLocation() = default;
    virtual QString programFolder() = 0;  // directory of the executable, no trailing slash
    virtual QString programName() = 0;    // base name of the executable, as the system reports it
    virtual QString installFolder() = 0;  // the binary folder the build was configured to install into
};

// One running clock for each settings file.
class SingleInstance {
public:
    enum class Claim {
        Ours,          // no other clock uses the file: this process is its clock now
        HandedOver,    // a running clock has it and was brought to the front
        HolderSilent,  // a clock has it but did not answer
    };
    virtual ~SingleInstance() = default;
    // Claims the settings file for this process, or asks the clock that holds it to come to the
    // front. Once the file is ours, `onLaterStart` runs in the event loop for every later start.
    virtual Claim claimSettingsFile(const QString &settingsPath, std::function<void()> onLaterStart) = 0;
};

// For the end path, from any thread: removes the files the real claims of this process keep (the
// socket, then the lock while it is still held, so a start racing in is never hurt). Waits at most a
// moment for a claim under way; no claim is made afterwards.
void LeaveNoClaimBehind();

class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    // Ends the process at once; no handler runs afterwards.
    virtual void end() = 0;
};

// SIGTERM, SIGINT and SIGHUP end the program with status 0, taken by a thread of their own, so that
// a main thread kept from its event loop (a sound played to its end) does not hold them up. Call it
// first thing in main, before any other thread starts, so that every thread leaves them to it. Once
// EndSignalsLikeAClose is called (the window and the services are up) they end it as a close does;
// before, at once. A SIGHUP ignored on entry stays ignored; SIGXFSZ and SIGPIPE are from here on.
void WatchEndSignals();
void EndSignalsLikeAClose();

// Every service the program reaches the outside world through, as (interface, name). This is the
// one list: the struct below, its accessors, the real set and the test doubles are all made from it.
#define KIRO_PLATFORM_SERVICES(X)                                                                            \
    X(TimeOfDay, timeOfDay)                                                                                  \
    X(WallClockTimers, wallClockTimers)                                                                      \
    X(TickCounter, tickCounter)                                                                              \
    X(TickTimers, tickTimers)                                                                                \
    X(Sound, sound)                                                                                          \
    X(ini::Profile, profile)                                                                                 \
    X(TopmostBand, topmostBand)                                                                              \
    X(WindowSystem, windowSystem)                                                                            \
    X(Notifier, notifier)                                                                                    \
    X(AccessibilityStatus, accessibilityStatus)                                                              \
    X(ProgramLocation, location)                                                                             \
    X(ProgramEnd, programEnd)                                                                                \
    X(SingleInstance, singleInstance)

struct Services {
#define KIRO_SERVICE_MEMBER(Interface, name) Interface *name = nullptr;
    KIRO_PLATFORM_SERVICES(KIRO_SERVICE_MEMBER)
#undef KIRO_SERVICE_MEMBER
};

// The services in use. Until install() is called these are the real ones, made on first use.
Services &services();
// Replaces the services; null members keep the current ones. Returns the set it replaced, so that
// a test double can put it back.
Services install(const Services &replacement);

// The real implementation of each service, defined in the file that implements it.
template <typename Interface> Interface *makeReal();
#define KIRO_SERVICE_MAKER(Interface, name) template <> Interface *makeReal<Interface>();
KIRO_PLATFORM_SERVICES(KIRO_SERVICE_MAKER)
#undef KIRO_SERVICE_MAKER

#define KIRO_SERVICE_ACCESSOR(Interface, name)                                                               \
    inline Interface &name() { return *services().name; }
KIRO_PLATFORM_SERVICES(KIRO_SERVICE_ACCESSOR)
#undef KIRO_SERVICE_ACCESSOR

}  // namespace platform
