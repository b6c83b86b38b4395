#pragma once
// The clock's one window, a view of the clock model: its nineteen controls show what the model
// says, and each handler maps a click, a press or a key to one of the model's operations.
//
// Its controls carry their roles as object names ("startButton", "firstPairTens" ...), for
// assistive technology and tests to find them.
#include "core/clock_model.h"
#include "platform/platform.h"
#include "ui/controls.h"

#include <cstdint>
#include <memory>

class AlarmNotice;
class WindowPlace;

class ClockWindow : public QWidget {
    Q_OBJECT
public:
    // The window shows `model`, lies where `place` puts it and tells of a run-out through `notice`;
    // all three outlive it.
    ClockWindow(ClockModel &model, WindowPlace &place, AlarmNotice &notice);
    ~ClockWindow() override;

    const ClockModel &state() const { return model; }

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override { mousePressEvent(e); }
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void showEvent(QShowEvent *e) override;

private slots:
    void onExitClicked();
    void onTopmostClicked();
    void onClockModeClicked();
    void onTimerModeClicked();
    void onStartClicked();
    void onStopClearClicked();
    void onMinuteTensPressed(Qt::MouseButton button);
    void onMinuteOnesPressed(Qt::MouseButton button);
    void onSecondTensPressed(Qt::MouseButton button);
    void onSecondOnesPressed(Qt::MouseButton button);
    void onClockRefresh();
    // The wake at each change of a run's face, and 1 ms past a countdown's end.
    void onRunWake();

private:
    // What an operation asks to be heard.
    struct Cue {
        QString sound;  // none when empty
        platform::Repeat repeat = platform::Repeat::Once;
        platform::Wait wait = platform::Wait::No;
    };
    static Cue endOfAlarm(ClockModel::Acknowledged acknowledged, platform::Wait wait);

    void createControls();
    void connectHandlers();
    void followModel(const Cue &cue);
    void showModelOnLabels();
    void acknowledgeByKey();
    void acknowledgeByMove();
    void stepDigit(ClockModel::Digit digit, Qt::MouseButton button);
    void drawRunAt(int64_t tick);
    void drawRunFace(int minutes, int seconds, int hundredths);
    void drawTimerZeros();
    void drawWholeTime();
    void drawTimeChanges();
    void drawHourPair(int hour);
    void showAmPm(int hour);
    void end();

    ClockModel &model;
    WindowPlace &windowPlace;
    AlarmNotice &alarmNotice;
    std::unique_ptr<platform::TickTimer> runWake;

    // Front to back within picture boxes and within labels and images.
    PictureBox *runningIndicator;
    PictureBox *firstPairTens;
    PictureBox *firstPairOnes;
    PictureBox *leftColon;
    PictureBox *secondPairTens;
    PictureBox *secondPairOnes;
    PictureBox *amIndicator;
    PictureBox *pmIndicator;
    SecondTimer *clockRefresh;
    Label *stopClearButton;
    Label *startButton;
    Label *timerModeButton;
    Label *clockModeButton;
    Label *topmostSwitch;
    Label *modeCaption;
    ImageBox *thirdPairTens;
    ImageBox *thirdPairOnes;
    ImageBox *rightColon;
    Label *exitButton;

    // The time of day the clock face last drew, pair by pair: a refresh redraws only the pairs
    // whose value differs from it, also over a run's face.
    int shownHour = 0;
    int shownMinute = 0;
    int shownSecond = 0;
};
