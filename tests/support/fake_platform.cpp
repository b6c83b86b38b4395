#include "support/fake_platform.h"

#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace fake {

// The result is copied before the turn, so this call still returns the old time and the next one
// the new. The turn happens once and leaves wallMicroseconds as it was.
platform::ClockReading TimeOfDay::now()
{
    const platform::ClockReading reading{time.h, time.m, time.s};
    ++readings;
    if (turnsTo) {
        time = *turnsTo;
        turnsTo.reset();
    }
    return reading;
}

void TimeOfDay::setWall(int64_t microsecondsSinceEpoch)
{
    wallMicroseconds = microsecondsSinceEpoch;
    // 90061 s after the epoch leaves 3661 s of the day, which is 1:01:01. Times before the epoch
    // would give negative parts.
    const int64_t secondOfDay = (microsecondsSinceEpoch / 1000000) % 86400;
    time = {int(secondOfDay / 3600), int(secondOfDay / 60 % 60), int(secondOfDay % 60)};
}

std::unique_ptr<platform::WallClockTimer> WallClockTimers::make(std::function<void()> onFire)
{
    auto timer = std::make_unique<WallClockTimer>(this, std::move(onFire));
    timers.push_back(timer.get());
    return timer;
}

WallClockTimer *WallClockTimers::nextDue()
{
    WallClockTimer *first = nullptr;
    // The strict comparison lets the timer made first win when two are due at the same moment.
    for (WallClockTimer *t : timers)
        if (t->due && (!first || *t->due < *first->due))
            first = t;
    return first;
}

bool WallClockTimers::anyArmed() const
{
    return std::any_of(timers.begin(), timers.end(),
                       [](const WallClockTimer *t) { return t->due.has_value(); });
}

bool WallClockTimers::runUntil(int64_t microsecondsSinceEpoch)
{
    for (int fires = 0; fires < 100000; ++fires) {
        WallClockTimer *t = nextDue();
        if (!t || *t->due > microsecondsSinceEpoch) {
            clock->setWall(std::max(clock->wallMicroseconds, microsecondsSinceEpoch));
            return true;
        }
        // An overdue timer fires at the present time: with the clock at 500 and a timer due at
        // 300, the clock stays at 500.
        clock->setWall(std::max(clock->wallMicroseconds, *t->due));
        t->fire();
    }
    ADD_FAILURE() << "a wall-clock timer kept firing without the clock moving";
    return false;
}

void WallClockTimers::setClock(int64_t microsecondsSinceEpoch)
{
    clock->setWall(microsecondsSinceEpoch);
    // Handlers may make new timers, which would disturb a loop over `timers` itself. With the
    // copy, those wait for a later call, and `due` is checked again in case an earlier handler
    // cancelled a timer.
    const std::vector<WallClockTimer *> armed = timers;
    for (WallClockTimer *t : armed)
        if (t->due)
            t->fire();
}

WallClockTimer::~WallClockTimer() { std::erase(owner->timers, this); }

void WallClockTimer::fire()
{
    // Cleared before the handler runs, so that the handler can arm the timer again.
    due.reset();
    owner->fired.push_back(owner->clock->wallMicroseconds);
    onFire();
}

std::unique_ptr<platform::TickTimer> TickTimers::make(std::function<void()> onFire)
{
    auto timer = std::make_unique<TickTimer>(this, std::move(onFire));
    timers.push_back(timer.get());
    return timer;
}

// Picks the first armed timer in order of making, not the one due soonest.
TickTimer *TickTimers::armed() const
{
    for (TickTimer *t : timers)
        if (t->due)
            return t;
    return nullptr;
}

bool TickTimers::fireArmed()
{
    TickTimer *t = armed();
    if (!t)
        return false;
    t->fire();
    return true;
}

std::optional<int64_t> TickTimers::askedWake() const
{
    const TickTimer *t = armed();
    return t ? t->due : std::nullopt;
}

// The script runs after each wake, the last one included, as input arrives while the event loop
// waits; the run is over once a script leaves no timer armed.
void TickTimers::runUntilIdle()
{
    if (!armed())
        return;
    for (;;) {
        // `passes` is not reset between runs, so the numbers given to the script and the maxPasses
        // limit span all runs of this object.
        const int pass = passes++;
        if (onWake)
            onWake(pass);
        TickTimer *t = armed();
        if (!t)
            return;
        // With maxPasses 3 the timer fires twice and the third pass fails the test; cancelling
        // leaves that timer unarmed.
        if (passes >= maxPasses) {
            ADD_FAILURE() << "the run was still waking after " << passes << " passes";
            t->cancel();
            return;
        }
        if (followWakes && *t->due > ticks->tick)
            ticks->tick = *t->due;
        t->fire();
    }
}

bool Sound::play(const QString &fileName, platform::Repeat repeat, platform::Wait wait)
{
    calls.push_back({fileName, repeat, wait});
    if (whilePlaying)
        whilePlaying();
    return true;
}

bool TopmostBand::setTopmost(QWidget *window, bool topmost)
{
    calls.push_back(topmost);
    window->show();
    return true;
}

void WindowSystem::confirmPlace(QWidget *, QPoint asked, int waitMs, std::function<void(bool)> then)
{
    placesToConfirm.push_back(asked);
    // Confirmed and Refused call `then` before this returns. A late answer reads lateByMs only on
    // delivery: 300 against a waitMs of 200 gives false.
    switch (moves) {
    case Moves::Confirmed: then(true); break;
    case Moves::Refused: then(false); break;
    case Moves::ConfirmedLate:
        lateConfirmations.push_back([this, waitMs, then = std::move(then)] { then(lateByMs <= waitMs); });
        break;
    }
}

bool WindowSystem::confirmLateMoves()
{
    std::vector<std::function<void()>> due;
    // Requests made by a confirmation land in the emptied member and wait for the next call, so
    // the loop's own list does not change.
    due.swap(lateConfirmations);
    for (const auto &confirm : due)
        confirm();
    return !due.empty();
}

void Notifier::alarmStarted(const QString &length, const QImage &picture, std::function<void()> onAction)
{
    calls.push_back({true, length});
    icon = picture;
    acknowledge = std::move(onAction);
}

Platform::Platform()
{
    platform::Services s;
    s.timeOfDay = &timeOfDay;
    s.wallClockTimers = &wallClockTimers;
    s.tickCounter = &tickCounter;
    s.tickTimers = &tickTimers;
    s.sound = &sound;
    s.topmostBand = &topmostBand;
    s.windowSystem = &windowSystem;
    s.notifier = &notifier;
    s.accessibilityStatus = &accessibilityStatus;
    s.location = &location;
    s.programEnd = &programEnd;
    s.singleInstance = &singleInstance;
    replaced = platform::install(s);
}

Platform::~Platform() { platform::install(replaced); }

}  // namespace fake
