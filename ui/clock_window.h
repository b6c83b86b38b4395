#pragma once
// The clock's one window: its nineteen controls, the state its handlers share, and the handlers.
#include "platform/platform.h"
#include "ui/controls.h"

#include <array>
#include <cstdint>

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

    // State shared by the handlers.
    int shownHour = 0;
    int shownMinute = 0;
    int shownSecond = 0;
    bool backgroundHeld = false;
    bool dragAnchored = false;
    bool timerMode = false;
    bool running = false;
    QPointF dragAnchor;       // where in the window the drag took hold
    QPointF placeBeforeDrag;  // saved instead when the window system refuses the drag
    bool placeAwaitingConfirmation = false;
    int confirmationRounds = 0;           // a confirmation counts only for the latest request
    int64_t runOrigin = 0;                // 64-bit: the tick counter never wraps
    std::array<int, 2> dialledMinutes{};  // tens and ones
    std::array<int, 2> dialledSeconds{};

    // Methods.
    void drawRunFace(int minutes, int seconds, int hundredths);
    void drawWholeTime();
    void drawTimeChanges();
    void resetState();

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

    // Beyond the sound: a desktop notification and a request for the user's attention at run-out,
    // both withdrawn when the alarm ends.
    void notifyAlarm();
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
    void acknowledgeByMove();            // the alarm half of onPointerMoved
    void endAlarm(platform::Wait wait);  // the acknowledgement, for a key, a move and a mode label
    void dragStep(QPointF inWindow);     // the drag half of onPointerMoved

    QPointF ownPlace{7, 7};
    bool attentionDemanded = false;
};
