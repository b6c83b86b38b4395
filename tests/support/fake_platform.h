#pragma once
// Test doubles for the platform layer: a settable clock and tick counter, a scripted event pump,
// a recording sound layer, topmost band, window system and notifier, a fixed program location, an
// end that only records.
#include "platform/platform.h"

#include <QImage>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

namespace fake {

struct Time {
    int h = 0, m = 0, s = 0;
};

// Hour, minute and second come from separate reads; a test can script what each read returns.
class TimeOfDay final : public platform::TimeOfDay {
public:
    Time now;
    std::deque<int> scriptedReads;  // consumed one per read before `now` is used
    int Hour() override { return next(now.h); }
    int Minute() override { return next(now.m); }
    int Second() override { return next(now.s); }
    int64_t wallMicroseconds = 0;
    int64_t MicrosecondsSinceEpoch() override { return wallMicroseconds; }

private:
    int next(int fallback);
};

class TickCounter final : public platform::TickCounter {
public:
    int64_t now = 1000000;
    int64_t GetTickCount() override { return now; }
};

// Each DoEvents() runs the script: typically advance the tick counter and deliver some input.
class EventPump final : public platform::EventPump {
public:
    std::function<void(int pass)> onPump;
    int passes = 0;
    int wakePhase = -1;
    void DoEvents() override;
    void SetWakePhase(int tickMod10) override { wakePhase = tickMod10; }
};

struct SoundCall {
    QString name;
    int flags;
    bool operator==(const SoundCall &) const = default;
};

class Sound final : public platform::Sound {
public:
    std::vector<SoundCall> calls;
    bool sndPlaySoundA(const QString &fileName, int flags) override;
};

class TopmostBand final : public platform::TopmostBand {
public:
    std::vector<bool> calls;
    bool SetWindowPos(QWidget *window, bool topmost) override;
};

// One screen of the offscreen platform's size; the window at the place the test gives.
class WindowSystem final : public platform::WindowSystem {
public:
    std::vector<QWidget *> skipTaskbarCalls;
    std::optional<QPoint> place;
    QList<QRect> screens{QRect(0, 0, 800, 600)};
    int flushes = 0;
    std::vector<bool> attentionCalls; // true: asked for, false: withdrawn
    void SkipTaskbar(QWidget *window) override { skipTaskbarCalls.push_back(window); }
    std::optional<QPoint> PlaceOnScreen(QWidget *) override { return place; }
    QList<QRect> Screens() override { return screens; }
    void Flush() override { ++flushes; }
    void DemandAttention(QWidget *, bool on) override { attentionCalls.push_back(on); }
};

// Records each call; a test takes the notification's action by calling `acknowledge`.
class Notifier final : public platform::Notifier {
public:
    struct Call {
        bool started;   // AlarmStarted, or AlarmEnded
        QString length; // of a start
        bool operator==(const Call &) const = default;
    };
    std::vector<Call> calls;
    QImage icon;
    std::function<void()> acknowledge; // the action of the latest start
    void AlarmStarted(const QString &length, const QImage &picture, std::function<void()> onAction) override;
    void AlarmEnded() override { calls.push_back({false, {}}); }
};

class ProgramLocation final : public platform::ProgramLocation {
public:
    QString dir = "/nonexistent";
    QString name = "kiro-clock";
    QString AppPath() override { return dir; }
    QString EXEName() override { return name; }
    QString installDir = "/nonexistent-install";
    QString InstallPath() override { return installDir; }
};

class ProgramEnd final : public platform::ProgramEnd {
public:
    int ends = 0;
    void End() override { ++ends; }
};

// All doubles at once, installed on construction, with a fresh Form1 and fresh settings globals.
struct Platform {
    TimeOfDay time;
    TickCounter ticks;
    EventPump pump;
    Sound sound;
    TopmostBand topmost;
    WindowSystem windowSystem;
    Notifier notifier;
    ProgramLocation location;
    ProgramEnd end;
    Platform();
    ~Platform();
};

}  // namespace fake
