#pragma once
// Constructors of the real implementations, one per file of this folder.
#include "platform/platform.h"

namespace platform {
TimeOfDay *makeSystemTimeOfDay();
WallClockTimers *makeTimerFdWallClockTimers();
TickCounter *makeBootTimeTickCounter();
EventPump *makeQtEventPump(TickCounter *ticks);
Sound *makeSdlSound();
Profile *makeIniProfile();
TopmostBand *makeX11TopmostBand();
WindowSystem *makeX11WindowSystem();
Notifier *makeDBusNotifier();
ProgramLocation *makeProcessLocation();
ProgramEnd *makeImmediateEnd();
SingleInstance *makeLocalSocketSingleInstance();
}  // namespace platform
