#include "platform/platform.h"
#include "platform/real_platform.h"

namespace platform {

namespace {
// Never destroyed: the process ends with _Exit while these may still be in use.
Services *current = nullptr;

Services &realServices()
{
    auto *s = new Services;
    s->timeOfDay = makeSystemTimeOfDay();
    s->wallClockTimers = makeTimerFdWallClockTimers();
    s->tickCounter = makeBootTimeTickCounter();
    s->eventPump = makeQtEventPump(s->tickCounter);
    s->sound = makeSdlSound();
    s->profile = makeIniProfile();
    s->topmost = makeX11TopmostBand();
    s->windowSystem = makeX11WindowSystem();
    s->notifier = makeDBusNotifier();
    s->location = makeProcessLocation();
    s->programEnd = makeImmediateEnd();
    s->singleInstance = makeLocalSocketSingleInstance();
    return *s;
}
}  // namespace

Services &services()
{
    if (!current)
        current = &realServices();
    return *current;
}

void install(const Services &replacement)
{
    Services &s = services();
    auto take = [](auto *&slot, auto *value) {
        if (value)
            slot = value;
    };
    take(s.timeOfDay, replacement.timeOfDay);
    take(s.wallClockTimers, replacement.wallClockTimers);
    take(s.tickCounter, replacement.tickCounter);
    take(s.eventPump, replacement.eventPump);
    take(s.sound, replacement.sound);
    take(s.profile, replacement.profile);
    take(s.topmost, replacement.topmost);
    take(s.windowSystem, replacement.windowSystem);
    take(s.notifier, replacement.notifier);
    take(s.location, replacement.location);
    take(s.programEnd, replacement.programEnd);
    take(s.singleInstance, replacement.singleInstance);
}

}  // namespace platform
