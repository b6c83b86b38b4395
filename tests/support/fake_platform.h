#pragma once
// Test doubles for the platform layer: a settable clock and tick counter, a scripted event pump,
// a recording sound layer and topmost band, a fixed program location, an end that only records.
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

class ProgramLocation final : public platform::ProgramLocation {
public:
    QString dir = "/nonexistent";
    QString name = "kiro-clock";
    QString installDir = QStringLiteral(KIRO_BIN_DIR);
    QString AppPath() override { return dir; }
    QString EXEName() override { return name; }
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
    ProgramLocation location;
    ProgramEnd end;
    Platform();
    ~Platform();
};

}  // namespace fake
