#include "ui/clock_window.h"

void ClockWindow::onStopClearClicked()
{
    switch (model.stopOrClear()) {
    case ClockModel::StopClear::Stopped:
        runWake->cancel();  // the face keeps its last reading
        break;
    case ClockModel::StopClear::Cleared: drawRunFace(0, 0, 0); break;
    case ClockModel::StopClear::Ignored: return;
    }
    showModelOnLabels();
}

void ClockWindow::finishAcknowledgement(ClockModel::Acknowledged acknowledged, platform::Wait wait)
{
    withdrawAlarmNotice();
    if (acknowledged == ClockModel::Acknowledged::EndingTheAlarm)
        platform::sound().play("end.wav", platform::Repeat::Once, wait);  // one last play ends the loop
}

void ClockWindow::onKeyPressed() { showAcknowledgement(model.acknowledgeByKey()); }

void ClockWindow::acknowledgeByMove() { showAcknowledgement(model.acknowledgeByMove()); }

// A key or a move: the sound is played to its end before the window goes on.
void ClockWindow::showAcknowledgement(ClockModel::Acknowledged acknowledged)
{
    if (acknowledged == ClockModel::Acknowledged::Nothing)
        return;
    finishAcknowledgement(acknowledged, platform::Wait::UntilEnd);
    showModelOnLabels();
}
