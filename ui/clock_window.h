#pragma once
// The clock's one window, a view of the clock model: its nineteen controls show what the model
// says, and each handler maps a click, a press or a key to one of the model's operations and a redraw.
#include "core/clock_model.h"
#include "platform/platform.h"
#include "ui/controls.h"

#include <cstdint>
#include <memory>

class ClockWindow : public QWidget {
    Q_OBJECT
public:
    // The one window, created and loaded by its first use.
    static ClockWindow &instance();
    // Tests only: drop the instance so that the next use loads a fresh window.
    static void forgetInstance();

    ClockWindow();

    // Place on the screen in logical pixels; our own record, since the window manager may report
    // stale places. Whole pixels on the screen, but kept as given so that a save stores it unchanged.
    QPointF place() const { return ownPlace; }
    void moveTo(QPointF place);
    // The window manager moved us itself (Alt+drag, keyboard move): take over the real place.
    void adoptPlaceFromScreen(QPoint pixels);
    // Until the window system shows the window where we asked, or `waitMs` passes, its reports of the
    // place are not ours; then `otherwise` is our place if it did not, and the place is saved if asked.
    void awaitPlaceConfirmation(int waitMs, QPointF otherwise, bool save);
    void repaintBackground();  // repaints the window's surface; nothing is drawn on it at run time, so the
                               // face stays

    // Controls, front to back within picture boxes and within labels and images.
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

    const ClockModel &state() const { return model; }

    // The time of day the clock face last drew, pair by pair: a refresh redraws only the pairs
    // whose value differs from it, also over a run's face.
    int shownHour = 0;
    int shownMinute = 0;
    int shownSecond = 0;
    // The drag by the face's background.
    bool backgroundHeld = false;
    bool dragAnchored = false;
    QPointF dragAnchor;       // where in the window the drag took hold
    QPointF placeBeforeDrag;  // saved instead when the window system refuses the drag
    bool placeAwaitingConfirmation = false;
    int confirmationRounds = 0;  // a confirmation counts only for the latest request
    // Saves a move by the window manager once no other has come for a while; made at the first.
    std::unique_ptr<platform::TickTimer> settledMoveSave;

    void drawRunFace(int minutes, int seconds, int hundredths);
    void drawWholeTime();
    void drawTimeChanges();

    // Event handlers.
    void onKeyPressed();
    void load();
    void onBackgroundPressed();
    void onPointerMoved(QPointF inWindow);
    void onBackgroundReleased();
    void unload();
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

    // Beyond the sound: a desktop notification and a request for the user's attention at run-out,
    // both withdrawn when the alarm ends.
    void notifyAlarm(const QString &length);
    void withdrawAlarmNotice();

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

private:
    void createControls();
    void connectHandlers();
    QPointF pointerInWindow(const QMouseEvent *e) const;
    void acknowledgeByMove();  // the alarm half of onPointerMoved
    // What an acknowledgement does besides the labels: the notice goes, and an alarm that rang
    // plays end.wav once.
    void finishAcknowledgement(ClockModel::Acknowledged acknowledged, platform::Wait wait);
    void showAcknowledgement(ClockModel::Acknowledged acknowledged);
    void stepDigit(ClockModel::Digit digit, Qt::MouseButton button);
    void drawRunAt(int64_t tick);
    void ringAlarm(const QString &length);
    void showModelOnLabels();
    void dragStep(QPointF inWindow);  // the drag half of onPointerMoved
    void saveOnceTheMoveSettles();

    ClockModel model;
    std::unique_ptr<platform::TickTimer> runWake;

    QPointF ownPlace{7, 7};
    bool attentionDemanded = false;
};
