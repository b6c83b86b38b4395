#include "support/fake_platform.h"

#include "main_window/form1.h"
#include "settings/module2.h"
#include "settings/settings_path.h"

#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace fake {

int TimeOfDay::next(int fallback)
{
    if (scriptedReads.empty())
        return fallback;
    const int value = scriptedReads.front();
    scriptedReads.pop_front();
    return value;
}

// A run loop that never ends would spin here for ever: the test fails and its program ends, with
// a status ctest reads as a failure, instead of hanging until the timeout.
void EventPump::DoEvents()
{
    const int pass = passes++;
    if (passes > kGiveUpAfterPasses) {
        ADD_FAILURE() << "the event pump ran " << kGiveUpAfterPasses << " passes: a run loop that never ends";
        std::fflush(stdout);
        std::_Exit(1);
    }
    if (onPump)
        onPump(pass);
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

Platform::Platform()
{
    platform::Services s;
    s.timeOfDay = &time;
    s.tickCounter = &ticks;
    s.eventPump = &pump;
    s.sound = &sound;
    s.topmost = &topmost;
    s.windowSystem = &windowSystem;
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
