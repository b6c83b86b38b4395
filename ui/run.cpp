// A run: START, then one wake at each change of the face, and for a countdown one more 1 ms past
// its end, when it rings. Between wakes the event loop delivers everything else.
#include "ui/clock_window.h"

void ClockWindow::onStartClicked()
{
    // Read at once: the start sound must not delay the run's origin.
    const int64_t tick = platform::tickCounter().now();
    model.start(tick);
    showModelOnLabels();
    platform::sound().play("start.wav", platform::Repeat::Once, platform::Wait::No);
    withdrawAlarmNotice();  // the start sound has ended an alarm still ringing
    drawRunAt(tick);
}

void ClockWindow::onRunWake()
{
    if (!model.isCounting())
        return;
    const int64_t tick = platform::tickCounter().now();
    const ClockModel::Length length = model.length();  // the run-out sets it back to 00:00
    if (model.runOutIfDue(tick)) {
        ringAlarm(length.text());
        return;
    }
    drawRunAt(tick);
}

void ClockWindow::drawRunAt(int64_t tick)
{
    const FaceValues face = model.faceAt(tick);
    drawRunFace(face.minutes, face.seconds, face.hundredths);
    runWake->fireAt(model.nextFaceChange(tick));
}

void ClockWindow::ringAlarm(const QString &length)
{
    platform::sound().play("end.wav", platform::Repeat::Loop, platform::Wait::No);
    notifyAlarm(length);
    drawRunFace(0, 0, 0);
    showModelOnLabels();
}
