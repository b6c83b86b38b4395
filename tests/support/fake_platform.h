#pragma once
// Test doubles for the platform layer: a settable clock and tick counter, a scripted event pump,
// a recording sound layer and topmost band, a fixed program location, an end that only records,
// and a claim on the settings file that answers as told.
#include "platform/platform.h"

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
    // Far more than any test's run needs (a minute in 10 ms passes is 6000).
    static constexpr int kGiveUpAfterPasses = 100000;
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
    std::vector<QWidget *> activations;
    std::function<void()> destroyFromOutside; // what the window asked to be told; call it to destroy
    void SkipTaskbar(QWidget *window) override { skipTaskbarCalls.push_back(window); }
    std::optional<QPoint> PlaceOnScreen(QWidget *) override { return place; }
    QList<QRect> Screens() override { return screens; }
    void Flush() override { ++flushes; }
    void Activate(QWidget *window) override { activations.push_back(window); }
    void WhenDestroyedFromOutside(QWidget *, std::function<void()> then) override
    {
        destroyFromOutside = std::move(then);
    }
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

// Answers with `claim` and keeps what the claim was given, so a test can play a later start.
class SingleInstance final : public platform::SingleInstance {
public:
    Claim claim = Claim::Ours;
    std::vector<QString> claimedPaths;
    std::function<void()> onLaterStart;
    Claim ClaimSettingsFile(const QString &settingsPath, std::function<void()> laterStart) override
    {
        claimedPaths.push_back(settingsPath);
        onLaterStart = std::move(laterStart);
        return claim;
    }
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
    ProgramLocation location;
    ProgramEnd end;
    SingleInstance singleInstance;
    Platform();
    ~Platform();
};

}  // namespace fake
