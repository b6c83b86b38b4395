#include "support/fake_platform.h"

#include "main_window/form1.h"
#include "settings/module2.h"
#include "settings/settings_path.h"

#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace fake {

platform::ClockReading TimeOfDay::Now()
{
    const platform::ClockReading reading{now.h, now.m, now.s};
    ++readings;
    if (turnsTo) {
        now = *turnsTo;
        turnsTo.reset();
    }
    return reading;
}

void TimeOfDay::setWall(int64_t microsecondsSinceEpoch)
{
    wallMicroseconds = microsecondsSinceEpoch;
    const int64_t secondOfDay = (microsecondsSinceEpoch / 1000000) % 86400;
    now = {int(secondOfDay / 3600), int(secondOfDay / 60 % 60), int(secondOfDay % 60)};
}

std::unique_ptr<platform::WallClockTimer> WallClockTimers::Make(std::function<void()> onFire)
{
    auto timer = std::make_unique<WallClockTimer>(this, std::move(onFire));
    timers.push_back(timer.get());
    return timer;
}

WallClockTimer *WallClockTimers::nextDue()
{
    WallClockTimer *first = nullptr;
    for (WallClockTimer *t : timers)
        if (t->due && (!first || *t->due < *first->due))
            first = t;
    return first;
}

bool WallClockTimers::runUntil(int64_t microsecondsSinceEpoch)
{
    for (int fires = 0; fires < 100000; ++fires) {
        WallClockTimer *t = nextDue();
        if (!t || *t->due > microsecondsSinceEpoch) {
            clock->setWall(std::max(clock->wallMicroseconds, microsecondsSinceEpoch));
            return true;
        }
        clock->setWall(std::max(clock->wallMicroseconds, *t->due));
        t->fire();
    }
    ADD_FAILURE() << "a wall-clock timer kept firing without the clock moving";
    return false;
}

void WallClockTimers::setClock(int64_t microsecondsSinceEpoch)
{
    clock->setWall(microsecondsSinceEpoch);
    const std::vector<WallClockTimer *> armed = timers;
    for (WallClockTimer *t : armed)
        if (t->due)
            t->fire();
}

WallClockTimer::~WallClockTimer() { std::erase(owner->timers, this); }

void WallClockTimer::fire()
{
    due.reset();
    owner->fired.push_back(owner->clock->wallMicroseconds);
    onFire();
}

void EventPump::DoEvents()
{
    const int pass = passes++;
    if (onPump)
        onPump(pass);
    if (followWakes && wakeAt && *wakeAt > ticks->now)
        ticks->now = *wakeAt;
    wakeAt.reset();
    if (passes >= maxPasses) {
        ADD_FAILURE() << "the run loop was still running after " << passes << " passes of the pump";
        Form1::Instance().Running = false;
    }
}

bool Sound::sndPlaySoundA(const QString &fileName, int flags)
{
    calls.push_back({fileName, flags});
    return true;
}

bool TopmostBand::SetWindowPos(QWidget *window, bool topmost)
{
    calls.push_back(topmost);
    window->show();
    return true;
}

void Notifier::AlarmStarted(const QString &length, const QImage &picture, std::function<void()> onAction)
{
    calls.push_back({true, length});
    icon = picture;
    acknowledge = std::move(onAction);
}

Platform::Platform()
{
    platform::Services s;
    s.timeOfDay = &time;
    s.wallClockTimers = &wallTimers;
    s.tickCounter = &ticks;
    s.eventPump = &pump;
    s.sound = &sound;
    s.topmost = &topmost;
    s.windowSystem = &windowSystem;
    s.notifier = &notifier;
    s.location = &location;
    s.programEnd = &end;
    s.singleInstance = &singleInstance;
    platform::install(s);
    Form1::ForgetInstance();
    ForgetSettingsDirectory();
    SavedLeft = TaggedValue();
    SavedTop = 0;
    AlwaysTop = false;
}

Platform::~Platform() { Form1::ForgetInstance(); }

}  // namespace fake
