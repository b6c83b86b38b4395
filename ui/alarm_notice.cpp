// A run-out also reaches a user who has muted the sound or whose clock lies behind other windows.
#include "assets/pictures.h"
#include "platform/platform.h"
#include "ui/clock_window.h"

#include <QPointer>

// `length` is the countdown's as set at START.
void ClockWindow::notifyAlarm(const QString &length)
{
    const QPointer<ClockWindow> self(this);
    platform::notifier().alarmStarted(length, assets::NotificationIconPicture(), [self] {
        if (self)
            self->onKeyPressed();  // the notification's action acknowledges as a key does
    });
    // An active window needs no pointing at, and window managers refuse the request for one.
    if (!isActiveWindow()) {
        platform::windowSystem().demandAttention(this, true);
        attentionDemanded = true;
    }
}

// The window manager drops the request when the window is activated, but an acknowledgement by a
// mouse move leaves the window inactive: the request is withdrawn explicitly.
void ClockWindow::withdrawAlarmNotice()
{
    platform::notifier().alarmEnded();
    if (!attentionDemanded)
        return;
    attentionDemanded = false;
    platform::windowSystem().demandAttention(this, false);
}
