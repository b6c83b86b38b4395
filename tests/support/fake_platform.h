#pragma once
// Test doubles for the platform layer: a settable clock with its wall-clock timers, a tick
// counter with its timers and a scripted run of their wakes, a recording sound layer, topmost band, window
// system and notifier, a fixed program location, an end that only records, and a claim on the settings file
// that answers as told.
#include "platform/platform.h"

#include <QImage>
#include <QString>
#include <functional>
#include <vector>

namespace fake {

struct Time {
    int h = 0, m = 0, s = 0;
};

// The time of day is `time`; the wall clock is `wallMicroseconds`. setWall() sets both at once,
// reading the wall clock as local time in a zone at UTC. A test may have the time turn to
// `turnsTo` right after the next reading, as if the clock moved on while the caller was working.
class TimeOfDay final : public platform::TimeOfDay {
public:
    Time time;
    std::optional<Time> turnsTo;
    int readings = 0;
    int64_t wallMicroseconds = 0;
    platform::ClockReading now() override;
    int64_t microsecondsSinceEpoch() override { return wallMicroseconds; }
    void setWall(int64_t microsecondsSinceEpoch);
};

class WallClockTimer;

// Wall-clock timers on the fake clock. Nothing fires by itself: a test moves the clock with
// runUntil(), which fires each timer at the moment it asked for, or with setClock(), which, like a
// clock set by hand, fires every armed timer at once.
class WallClockTimers final : public platform::WallClockTimers {
public:
    explicit WallClockTimers(TimeOfDay *wallClock) : clock(wallClock) {}
    std::unique_ptr<platform::WallClockTimer> make(std::function<void()> onFire) override;
    // Moves the clock forward to `microsecondsSinceEpoch`, firing timers on the way; false if a
    // timer kept firing without the clock moving (a test must never hang).
    bool runUntil(int64_t microsecondsSinceEpoch);
    void setClock(int64_t microsecondsSinceEpoch);
    // Whether some timer waits for a moment of the clock.
    bool anyArmed() const;
    // When each timer fired, by the fake wall clock.
    std::vector<int64_t> fired;

private:
    friend class WallClockTimer;
    WallClockTimer *nextDue();
    TimeOfDay *clock;
    std::vector<WallClockTimer *> timers;
};

class WallClockTimer final : public platform::WallClockTimer {
public:
    WallClockTimer(WallClockTimers *timers, std::function<void()> handler)
        : owner(timers), onFire(std::move(handler))
    {
    }
    ~WallClockTimer() override;
    void fireAt(int64_t microsecondsSinceEpoch) override { due = microsecondsSinceEpoch; }
    void cancel() override { due.reset(); }
    std::optional<int64_t> due;
    void fire();

private:
    WallClockTimers *owner;
    std::function<void()> onFire;
};

class TickCounter final : public platform::TickCounter {
public:
    int64_t tick = 1000000;
    int64_t now() override { return tick; }
};

class TickTimer;

// Timers on the fake tick counter, delivered as the event loop would deliver a run's wakes.
// runUntilIdle() runs the script (typically: advance the tick counter, deliver some input), then
// fires the armed timer, and again, until a script leaves none armed. With followWakes, the tick
// counter first moves on to the moment the timer asked for, as a real wait would. After maxPasses
// it fails the test and stops, so no test can hang.
class TickTimers final : public platform::TickTimers {
public:
    explicit TickTimers(TickCounter *tickCounter) : ticks(tickCounter) {}
    std::unique_ptr<platform::TickTimer> make(std::function<void()> onFire) override;
    std::function<void(int pass)> onWake;
    int passes = 0;
    bool followWakes = false;
    int maxPasses = 100000;
    void runUntilIdle();
    // One wake of the armed timer now, with no script; false when none is armed.
    bool fireArmed();
    // The moment the armed timer asked for, if one is armed.
    std::optional<int64_t> askedWake() const;

private:
    friend class TickTimer;
    TickTimer *armed() const;
    TickCounter *ticks;
    std::vector<TickTimer *> timers;
};

class TickTimer final : public platform::TickTimer {
public:
    TickTimer(TickTimers *timers, std::function<void()> handler) : owner(timers), onFire(std::move(handler))
    {
    }
    ~TickTimer() override { std::erase(owner->timers, this); }
    void fireAt(int64_t tick) override { due = tick; }
    void cancel() override { due.reset(); }
    std::optional<int64_t> due;
    void fire()
    {
        due.reset();
        onFire();
    }

private:
    TickTimers *owner;
    std::function<void()> onFire;
};

struct SoundCall {
    QString name;
    platform::Repeat repeat;
    platform::Wait wait;
    bool operator==(const SoundCall &) const = default;
};

class Sound final : public platform::Sound {
public:
    std::vector<SoundCall> calls;
    std::function<void()> whilePlaying;  // runs inside each play, as a play to its end would
    bool play(const QString &fileName, platform::Repeat repeat, platform::Wait wait) override;
};

class TopmostBand final : public platform::TopmostBand {
public:
    std::vector<bool> calls;
    bool setTopmost(QWidget *window, bool topmost) override;
};

struct PutCall {
    QPoint place;
    QImage pixels;
};

// How the window system answers a request to move the window: at once, late (after `lateByMs`,
// which counts as no answer when that is past the caller's wait) or never.
enum class Moves { Confirmed, ConfirmedLate, Refused };

// One screen of the offscreen platform's size; the window at the place the test gives. Pictures
// put straight onto the window are recorded, and refused unless acceptPuts is set. A confirmation
// of the place comes as `moves` says: a late one only when the test calls confirmLateMoves().
class WindowSystem final : public platform::WindowSystem {
public:
    std::vector<QWidget *> skipTaskbarCalls;
    std::optional<QPoint> place;
    Moves moves = Moves::Confirmed;
    int lateByMs = 0;
    std::vector<QPoint> placesToConfirm;  // every place a confirmation was asked for
    QList<QRect> screens{QRect(0, 0, 800, 600)};
    std::function<void()> screensChanged;  // what the window asked to be told; call it after changing screens
    int flushes = 0;
    std::vector<QWidget *> activations;
    std::function<void()> destroyFromOutside;  // what the window asked to be told; call it to destroy
    bool acceptPuts = false;
    std::vector<PutCall> puts;
    std::vector<bool> attentionCalls;  // true: asked for, false: withdrawn
    void skipTaskbar(QWidget *window) override { skipTaskbarCalls.push_back(window); }
    std::optional<QPoint> placeOnScreen(QWidget *) override { return place; }
    void confirmPlace(QWidget *, QPoint asked, int waitMs, std::function<void(bool)> then) override;
    // Delivers the late confirmations asked for so far; false if there were none.
    bool confirmLateMoves();
    QList<QRect> screenAreas() override { return screens; }
    void whenScreensChange(std::function<void()> then) override { screensChanged = std::move(then); }
    void flush() override { ++flushes; }
    void activate(QWidget *window) override { activations.push_back(window); }
    void whenDestroyedFromOutside(QWidget *, std::function<void()> then) override
    {
        destroyFromOutside = std::move(then);
    }
    bool putImage(QWidget *, QPoint devicePlace, const QImage &pixels) override
    {
        if (acceptPuts)
            puts.push_back({devicePlace, pixels.copy()});
        return acceptPuts;
    }
    void demandAttention(QWidget *, bool on) override { attentionCalls.push_back(on); }

private:
    std::vector<std::function<void()>> lateConfirmations;
};

// Records each call; a test takes the notification's action by calling `acknowledge`.
class Notifier final : public platform::Notifier {
public:
    struct Call {
        bool started;    // alarmStarted, or alarmEnded
        QString length;  // of a start
        bool operator==(const Call &) const = default;
    };
    std::vector<Call> calls;
    QImage icon;
    std::function<void()> acknowledge;  // the action of the latest start
    void alarmStarted(const QString &length, const QImage &picture, std::function<void()> onAction) override;
    void alarmEnded() override { calls.push_back({false, {}}); }
};

// Whether assistive technology listens, as the test says: at once when watched (`listening`), then
// whenever the test turns it on or off.
class AccessibilityStatus final : public platform::AccessibilityStatus {
public:
    bool listening = true;
    int preparations = 0;
    std::function<void(bool)> listener;
    void prepare() override { ++preparations; }
    void watch(std::function<void(bool)> then) override
    {
        listener = std::move(then);
        listener(listening);
    }
    void turn(bool on)
    {
        listening = on;
        if (listener)
            listener(on);
    }
};

class ProgramLocation final : public platform::ProgramLocation {
public:
    QString dir = "/nonexistent";
    QString name = "kiro-clock";
    QString programFolder() override { return dir; }
    QString programName() override { return name; }
    QString installDir = "/nonexistent-install";
    QString installFolder() override { return installDir; }
};

// Answers with `claim` and keeps what the claim was given, so a test can play a later start.
class SingleInstance final : public platform::SingleInstance {
public:
    Claim claim = Claim::Ours;
    std::vector<QString> claimedPaths;
    std::function<void()> onLaterStart;
    Claim claimSettingsFile(const QString &settingsPath, std::function<void()> laterStart) override
    {
        claimedPaths.push_back(settingsPath);
        onLaterStart = std::move(laterStart);
        return claim;
    }
};

class ProgramEnd final : public platform::ProgramEnd {
public:
    int ends = 0;
    void end() override { ++ends; }
};

// All doubles at once, each named as the service it stands in for, installed on construction;
// the services they replaced come back when it goes.
struct Platform {
    TimeOfDay timeOfDay;
    WallClockTimers wallClockTimers{&timeOfDay};
    TickCounter tickCounter;
    TickTimers tickTimers{&tickCounter};
    Sound sound;
    TopmostBand topmostBand;
    WindowSystem windowSystem;
    Notifier notifier;
    AccessibilityStatus accessibilityStatus;
    ProgramLocation location;
    ProgramEnd programEnd;
    SingleInstance singleInstance;
    Platform();
    ~Platform();

private:
    platform::Services replaced;
};

}  // namespace fake
