// A run-out also reaches a user who has muted the sound or whose clock lies behind other windows.
#include "assets/pictures.h"
#include "platform/platform.h"
#include "ui/clock_window.h"

#include <QPointer>

namespace {

// The countdown's length as set at START: nothing changes the preset during a run, and the
// run-out zeroes it only after the notification has taken this.
QString LengthText(const ClockWindow &f)
{
    return QString("%1%2:%3%4")
        .arg(f.dialledMinutes[0])
        .arg(f.dialledMinutes[1])
        .arg(f.dialledSeconds[0])
        .arg(f.dialledSeconds[1]);
}

}  // namespace

void ClockWindow::notifyAlarm()
{
    const QPointer<ClockWindow> self(this);
    platform::notifier().alarmStarted(LengthText(*this), assets::IconPicture(), [self] {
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
