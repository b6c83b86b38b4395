#include "platform/platform.h"
#include "ui/clock_window.h"
#include "ui/face_colours.h"

void ClockWindow::onStopClearClicked()
{
    if (stopClearButton->caption() == "STOP") {
        running = false;
        runningIndicator->setVisible(false);
        clockModeButton->setVisible(true);
        stopClearButton->setCaption("CLEAR");
        return;
    }
    drawRunFace(0, 0, 0);
    dialledMinutes[0] = 0;
    dialledMinutes[1] = 0;
    dialledSeconds[0] = 0;
    dialledSeconds[1] = 0;
    startButton->setBackColour(kBlack);
    startButton->setVisible(true);
    stopClearButton->setVisible(false);
}

// With no run in progress the running indicator is shown exactly in the alarm state: then one last
// play of end.wav takes the place of the loop. The indicator goes and "CL" comes back in any case.
void ClockWindow::endAlarm(platform::Wait wait)
{
    withdrawAlarmNotice();
    if (!running && runningIndicator->shown())
        platform::sound().play("end.wav", platform::Repeat::Once, wait);
    runningIndicator->setVisible(false);
    clockModeButton->setVisible(true);
}

void ClockWindow::onKeyPressed()
{
    if (running)
        return;
    endAlarm(platform::Wait::UntilEnd);
    startButton->setBackColour(kBlack);
    startButton->setVisible(true);
    stopClearButton->setVisible(false);
}

void ClockWindow::acknowledgeByMove()
{
    if (!timerMode || running)
        return;
    endAlarm(platform::Wait::UntilEnd);
    startButton->setBackColour(kBlack);
}
