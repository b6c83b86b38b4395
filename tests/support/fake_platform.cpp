#include "support/fake_platform.h"

#include "main_window/form1.h"
#include "settings/module2.h"
#include "settings/settings_path.h"

#include <QWidget>

namespace fake {

int TimeOfDay::next(int fallback)
{
    if (scriptedReads.empty())
        return fallback;
    const int value = scriptedReads.front();
    scriptedReads.pop_front();
    return value;
}

void EventPump::DoEvents()
{
    const int pass = passes++;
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
    s.tickCounter = &ticks;
    s.eventPump = &pump;
    s.sound = &sound;
    s.topmost = &topmost;
    s.windowSystem = &windowSystem;
    s.notifier = &notifier;
    s.location = &location;
    s.programEnd = &end;
    platform::install(s);
    Form1::ForgetInstance();
    ForgetSettingsDirectory();
    SavedLeft = TaggedValue();
    SavedTop = 0;
    AlwaysTop = false;
}

Platform::~Platform() { Form1::ForgetInstance(); }

}  // namespace fake
