// A run-out also reaches a user who has muted the sound or whose clock lies behind other windows.
#include "assets/pictures.h"
#include "main_window/form1.h"
#include "platform/platform.h"

#include <QPointer>

namespace {

// The countdown's length as set at START: nothing changes the preset during a run, and the
// run-out zeroes it only after the notification has taken this.
QString LengthText(const Form1 &f)
{
    return QString("%1%2:%3%4")
        .arg(f.PresetMin[0].Int())
        .arg(f.PresetMin[1].Int())
        .arg(f.PresetSec[0])
        .arg(f.PresetSec[1]);
}

}  // namespace

void Form1::NotifyAlarm()
{
    const QPointer<Form1> self(this);
    platform::notifier().AlarmStarted(LengthText(*this), assets::IconPicture(), [self] {
        if (self)
            self->Form_KeyDown(0, 0);  // the notification's action acknowledges as a key does
    });
    // An active window needs no pointing at, and window managers refuse the request for one.
    if (!isActiveWindow()) {
        platform::windowSystem().DemandAttention(this, true);
        attentionDemanded = true;
    }
}

// The window manager drops the request when the window is activated, but an acknowledgement by a
// mouse move leaves the window inactive: the request is withdrawn explicitly.
void Form1::WithdrawAlarmNotice()
{
    platform::notifier().AlarmEnded();
    if (!attentionDemanded)
        return;
    attentionDemanded = false;
    platform::windowSystem().DemandAttention(this, false);
}
