#include "ui/alarm_notice.h"

#include "assets/pictures.h"
#include "platform/platform.h"

void AlarmNotice::show(QWidget &shownOn, const QString &length, std::function<void()> acknowledge)
{
    window = &shownOn;
    up = true;
    platform::notifier().alarmStarted(length, assets::NotificationIconPicture(), std::move(acknowledge));
    // An active window needs no pointing at, and window managers refuse the request for one.
    if (!shownOn.isActiveWindow()) {
        platform::windowSystem().demandAttention(&shownOn, true);
        attentionDemanded = true;
    }
}

// The window manager drops the request when the window is activated, but an acknowledgement by a
// mouse move leaves the window inactive: the request is withdrawn explicitly.
void AlarmNotice::withdraw()
{
    if (!up)
        return;
    up = false;
    platform::notifier().alarmEnded();
    if (!attentionDemanded)
        return;
    attentionDemanded = false;
    if (window)
        platform::windowSystem().demandAttention(window, false);
}
