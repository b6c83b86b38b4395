#include "ui/clock_window.h"

#include "assets/pictures.h"
#include "core/digit_pairs.h"
#include "platform/fonts.h"
#include "ui/accessibility.h"
#include "ui/alarm_notice.h"
#include "ui/digit_glyphs.h"
#include "ui/face_colours.h"
#include "ui/window_place.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPointer>

namespace {

const char *const kGothicName = "ＭＳ Ｐゴシック";
const char *const kMinchoName = "ＭＳ Ｐ明朝";

QFont labelFont() { return platform::DesignFont(kGothicName, 11, 700); }
QFont captionFont() { return platform::DesignFont(kMinchoName, 12, 400); }

QString TopmostCaption(bool topmost) { return topmost ? "Always Top" : "Default"; }

template <typename Slot> void DrawPair(Slot *tens, Slot *ones, int value, int topDigit)
{
    if (const auto glyphs = PairRule(value, topDigit)) {
        tens->setPicture(Glyph(glyphs->tens));
        ones->setPicture(Glyph(glyphs->ones));
    }
}

}  // namespace

ClockWindow::ClockWindow(ClockModel &clockModel, WindowPlace &place, AlarmNotice &notice)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint), model(clockModel),
      windowPlace(place), alarmNotice(notice)
{
    InstallAccessibility();
    setWindowTitle("KIRO-CLOCK");
    setWindowIcon(QIcon(QPixmap::fromImage(assets::IconPicture())));
    setFixedSize(204, 104);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // the alarm is acknowledged by a move without a button held
    createControls();
    connectHandlers();
    // Destroyed by another client, the window cannot come back: end as a close does.
    platform::windowSystem().whenDestroyedFromOutside(this, [this] { end(); });
    AnnounceFaceChanges(*this);

    runWake = platform::tickTimers().make([this] { onRunWake(); });
    showModelOnLabels();
    drawTimeChanges();
    windowPlace.restore(*this);
    topmostSwitch->setCaption(TopmostCaption(windowPlace.topmost()));
}

ClockWindow::~ClockWindow() = default;

// Created back to front, so that each control lies in front of those before it; picture boxes
// come last, in front of the labels and image boxes.
void ClockWindow::createControls()
{
    using A = Label::Alignment;
    const QImage glyph0 = Glyph(0);
    exitButton = new Label(this, {162, 75}, labelFont(), 11, A::Centre, "EXIT", kBlack, kOrange);
    rightColon = new ImageBox(this, {108, 36, 12, 29}, assets::ColonPicture());
    thirdPairOnes = new ImageBox(this, {138, 36, 18, 29}, glyph0);
    thirdPairTens = new ImageBox(this, {120, 36, 18, 29}, glyph0);
    modeCaption =
        new Label(this, {21, 18}, captionFont(), 12, A::Left, QString::fromUtf8("現在時刻"), kBlack, kOrange);
    topmostSwitch = new Label(this, {135, 90}, labelFont(), 11, A::Right, "Always Top", kBlack, kOrange);
    clockModeButton = new Label(this, {27, 72}, labelFont(), 11, A::Centre, "CL", kRed, kBlack);
    timerModeButton = new Label(this, {45, 72}, labelFont(), 11, A::Centre, "TM", kBlack, kOrange);
    startButton = new Label(this, {66, 72}, labelFont(), 11, A::Centre, "START", kBlack, kOrange);
    stopClearButton = new Label(this, {111, 72}, labelFont(), 11, A::Centre, "STOP", kBlack, kOrange);
    clockRefresh = new SecondTimer(this, true);
    pmIndicator = new PictureBox(this, {162, 48}, assets::PmPicture());
    amIndicator = new PictureBox(this, {162, 24}, assets::AmPicture());
    secondPairOnes = new PictureBox(this, {90, 30}, glyph0);
    secondPairTens = new PictureBox(this, {72, 30}, glyph0);
    leftColon = new PictureBox(this, {60, 30}, assets::ColonPicture());
    firstPairOnes = new PictureBox(this, {42, 30}, glyph0);
    firstPairTens = new PictureBox(this, {24, 30}, glyph0);
    runningIndicator = new PictureBox(this, {162, 36}, assets::RunningPicture());

    const std::initializer_list<std::pair<QObject *, const char *>> roles = {
        {exitButton, "exitButton"},
        {rightColon, "rightColon"},
        {thirdPairOnes, "thirdPairOnes"},
        {thirdPairTens, "thirdPairTens"},
        {modeCaption, "modeCaption"},
        {topmostSwitch, "topmostSwitch"},
        {clockModeButton, "clockModeButton"},
        {timerModeButton, "timerModeButton"},
        {startButton, "startButton"},
        {stopClearButton, "stopClearButton"},
        {clockRefresh, "clockRefresh"},
        {pmIndicator, "pmIndicator"},
        {amIndicator, "amIndicator"},
        {secondPairOnes, "secondPairOnes"},
        {secondPairTens, "secondPairTens"},
        {leftColon, "leftColon"},
        {firstPairOnes, "firstPairOnes"},
        {firstPairTens, "firstPairTens"},
        {runningIndicator, "runningIndicator"},
    };
    for (const auto &[control, role] : roles)
        control->setObjectName(role);

    const std::initializer_list<Control *> hiddenAtStart = {stopClearButton, startButton, runningIndicator,
                                                            amIndicator, pmIndicator};
    for (Control *control : hiddenAtStart)
        control->setVisible(false);
}

void ClockWindow::connectHandlers()
{
    connect(exitButton, &Label::clicked, this, &ClockWindow::onExitClicked);
    connect(topmostSwitch, &Label::clicked, this, &ClockWindow::onTopmostClicked);
    connect(clockModeButton, &Label::clicked, this, &ClockWindow::onClockModeClicked);
    connect(timerModeButton, &Label::clicked, this, &ClockWindow::onTimerModeClicked);
    connect(startButton, &Label::clicked, this, &ClockWindow::onStartClicked);
    connect(stopClearButton, &Label::clicked, this, &ClockWindow::onStopClearClicked);
    connect(firstPairTens, &PictureBox::pressed, this, &ClockWindow::onMinuteTensPressed);
    connect(firstPairOnes, &PictureBox::pressed, this, &ClockWindow::onMinuteOnesPressed);
    connect(secondPairTens, &PictureBox::pressed, this, &ClockWindow::onSecondTensPressed);
    connect(secondPairOnes, &PictureBox::pressed, this, &ClockWindow::onSecondOnesPressed);
    connect(clockRefresh, &SecondTimer::tick, this, &ClockWindow::onClockRefresh);
}

// ---- From a model operation to the screen

ClockWindow::Cue ClockWindow::endOfAlarm(ClockModel::Acknowledged acknowledged, platform::Wait wait)
{
    if (acknowledged != ClockModel::Acknowledged::EndingTheAlarm)
        return {};
    return {"end.wav", platform::Repeat::Once, wait};  // one last play ends the loop
}

// After every operation of the model: the clock refresh runs in clock mode only, the alarm's
// notice is up while the alarm rings, what the operation asks to be heard plays (to its end when
// it says so, before the labels change), and the labels show the new state.
void ClockWindow::followModel(const Cue &cue)
{
    clockRefresh->setEnabled(model.mode() == ClockModel::Mode::Clock);
    const bool ringing = model.run() == ClockModel::Run::Ringing;
    if (!ringing)
        alarmNotice.withdraw();
    if (!cue.sound.isEmpty()) {
        // The event loop is held while such a sound plays: what is drawn goes to the screen first.
        if (cue.wait == platform::Wait::UntilEnd)
            platform::windowSystem().flush();
        platform::sound().play(cue.sound, cue.repeat, cue.wait);
    }
    if (ringing && !alarmNotice.shown()) {
        const QPointer<ClockWindow> self(this);
        // The notification's action acknowledges as a key does.
        alarmNotice.show(*this, model.rungLength().text(), [self] {
            if (self)
                self->acknowledgeByKey();
        });
    }
    showModelOnLabels();
}

// The labels and indicators as the model has them; the captions and colours follow from the mode
// and the run state.
void ClockWindow::showModelOnLabels()
{
    const bool timer = model.mode() == ClockModel::Mode::Timer;
    modeCaption->setCaption(QString::fromUtf8(timer ? "計測機" : "現在時刻"));
    clockModeButton->setBackColour(timer ? kBlack : kRed);
    clockModeButton->setForeColour(timer ? kOrange : kBlack);
    timerModeButton->setBackColour(timer ? kRed : kBlack);
    timerModeButton->setForeColour(timer ? kBlack : kOrange);
    clockModeButton->setVisible(model.clockModeShown());
    startButton->setVisible(model.startShown());
    if (model.stopClearShown())  // a hidden label keeps its last caption
        stopClearButton->setCaption(model.stopClearReadsStop() ? "STOP" : "CLEAR");
    stopClearButton->setVisible(model.stopClearShown());
    runningIndicator->setVisible(model.runningIndicatorShown());
}

// ---- The labels

void ClockWindow::onExitClicked()
{
    exitButton->setBackColour(kRed);
    exitButton->repaintNow();
    end();
}

void ClockWindow::end() { platform::programEnd().end(); }

void ClockWindow::onTopmostClicked()
{
    windowPlace.toggleTopmost();
    topmostSwitch->setCaption(TopmostCaption(windowPlace.topmost()));
}

void ClockWindow::onClockModeClicked()
{
    if (model.isCounting())
        return;       // the label is hidden during a run
    drawWholeTime();  // still in timer mode: the AM or PM sign comes with the refresh's first tick
    const ClockModel::Acknowledged alarm = model.showClock();
    // Played without waiting, so that the new mode shows at once.
    followModel(endOfAlarm(alarm, platform::Wait::No));
}

void ClockWindow::onTimerModeClicked()
{
    const ClockModel::Acknowledged alarm = model.showTimer();
    if (alarm == ClockModel::Acknowledged::Nothing)
        return;
    drawTimerZeros();
    followModel(endOfAlarm(alarm, platform::Wait::No));
}

void ClockWindow::onStartClicked()
{
    // Read at once: the start sound must not delay the run's origin.
    const int64_t tick = platform::tickCounter().now();
    model.start(tick);
    followModel({"start.wav", platform::Repeat::Once, platform::Wait::No});  // it also ends a ringing alarm
    drawRunAt(tick);
}

void ClockWindow::onStopClearClicked()
{
    switch (model.stopOrClear()) {
    case ClockModel::StopClear::Stopped:
        runWake->cancel();  // the face keeps its last reading
        break;
    case ClockModel::StopClear::Cleared: drawRunFace(0, 0, 0); break;
    case ClockModel::StopClear::Ignored: return;
    }
    followModel({});
}

// ---- The four large digits: right steps down, any other button up

void ClockWindow::onMinuteTensPressed(Qt::MouseButton button)
{
    stepDigit(ClockModel::Digit::MinuteTens, button);
}
void ClockWindow::onMinuteOnesPressed(Qt::MouseButton button)
{
    stepDigit(ClockModel::Digit::MinuteOnes, button);
}
void ClockWindow::onSecondTensPressed(Qt::MouseButton button)
{
    stepDigit(ClockModel::Digit::SecondTens, button);
}
void ClockWindow::onSecondOnesPressed(Qt::MouseButton button)
{
    stepDigit(ClockModel::Digit::SecondOnes, button);
}

void ClockWindow::stepDigit(ClockModel::Digit digit, Qt::MouseButton button)
{
    if (!model.stepDigit(digit, button == Qt::RightButton ? ClockModel::Step::Down : ClockModel::Step::Up))
        return;
    const ClockModel::Length &length = model.length();
    switch (digit) {
    case ClockModel::Digit::MinuteTens: firstPairTens->setPicture(Glyph(length.minuteTens)); break;
    case ClockModel::Digit::MinuteOnes: firstPairOnes->setPicture(Glyph(length.minuteOnes)); break;
    case ClockModel::Digit::SecondTens: secondPairTens->setPicture(Glyph(length.secondTens)); break;
    case ClockModel::Digit::SecondOnes: secondPairOnes->setPicture(Glyph(length.secondOnes)); break;
    }
}

// ---- Keys and the mouse

void ClockWindow::keyPressEvent(QKeyEvent *e)
{
    e->accept();
    acknowledgeByKey();
}

// A key or a move: the sound is played to its end before the window goes on.
void ClockWindow::acknowledgeByKey()
{
    const ClockModel::Acknowledged acknowledged = model.acknowledgeByKey();
    if (acknowledged != ClockModel::Acknowledged::Nothing)
        followModel(endOfAlarm(acknowledged, platform::Wait::UntilEnd));
}

void ClockWindow::acknowledgeByMove()
{
    const ClockModel::Acknowledged acknowledged = model.acknowledgeByMove();
    if (acknowledged != ClockModel::Acknowledged::Nothing)
        followModel(endOfAlarm(acknowledged, platform::Wait::UntilEnd));
}

void ClockWindow::mousePressEvent(QMouseEvent *) { windowPlace.hold(); }

void ClockWindow::mouseMoveEvent(QMouseEvent *e)
{
    acknowledgeByMove();
    windowPlace.dragTo(windowPlace.pointerInWindow(e->globalPosition()));
}

void ClockWindow::mouseReleaseEvent(QMouseEvent *)
{
    update();
    windowPlace.release();
}

// ---- A run: START, then one wake at each change of the face, and for a countdown one more 1 ms
// past its end, when it rings. Between wakes the event loop delivers everything else.

void ClockWindow::onRunWake()
{
    if (!model.isCounting())
        return;
    const int64_t tick = platform::tickCounter().now();
    if (model.runOutIfDue(tick)) {
        drawRunFace(0, 0, 0);
        followModel({"end.wav", platform::Repeat::Loop, platform::Wait::No});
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

// ---- The face

void ClockWindow::drawRunFace(int minutes, int seconds, int hundredths)
{
    const OnePicture change(this);
    DrawPair(firstPairTens, firstPairOnes, minutes, 5);
    DrawPair(secondPairTens, secondPairOnes, seconds, 5);
    DrawPair(thirdPairTens, thirdPairOnes, hundredths, 9);
}

void ClockWindow::drawTimerZeros()
{
    const OnePicture change(this);
    for (PictureBox *slot : {firstPairTens, firstPairOnes, secondPairTens, secondPairOnes})
        slot->setPicture(Glyph(0));
    thirdPairTens->setPicture(Glyph(0));
    thirdPairOnes->setPicture(Glyph(0));
    amIndicator->setVisible(false);
    pmIndicator->setVisible(false);
}

void ClockWindow::drawHourPair(int hour)
{
    const PairGlyphs glyphs = HourPair(hour);
    firstPairTens->setPicture(Glyph(glyphs.tens));
    firstPairOnes->setPicture(Glyph(glyphs.ones));
}

void ClockWindow::showAmPm(int hour)
{
    amIndicator->setVisible(hour <= 11);
    pmIndicator->setVisible(hour > 11);
}

// Hour, minute and second come from one reading of the clock, like in drawTimeChanges.
void ClockWindow::drawWholeTime()
{
    const platform::ClockReading now = platform::timeOfDay().now();
    const OnePicture change(this);
    if (model.mode() == ClockModel::Mode::Clock)
        showAmPm(now.hour);
    drawHourPair(now.hour);
    DrawPair(secondPairTens, secondPairOnes, now.minute, 5);
    DrawPair(thirdPairTens, thirdPairOnes, now.second, 5);
}

// One reading of the clock: three reads could straddle a change and show 10 00 00 for 11:00:00,
// and with one tick a second such a face would stay up for a whole second.
void ClockWindow::drawTimeChanges()
{
    const platform::ClockReading now = platform::timeOfDay().now();
    const OnePicture change(this);  // the AM or PM sign included
    if (model.mode() == ClockModel::Mode::Clock)
        showAmPm(now.hour);
    if (now.hour != shownHour) {
        shownHour = now.hour;
        drawHourPair(now.hour);
    }
    if (now.minute != shownMinute) {
        shownMinute = now.minute;
        DrawPair(secondPairTens, secondPairOnes, now.minute, 5);
    }
    if (now.second != shownSecond) {
        shownSecond = now.second;
        DrawPair(thirdPairTens, thirdPairOnes, now.second, 5);
    }
}

void ClockWindow::onClockRefresh() { drawTimeChanges(); }

// ---- The window itself

void ClockWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(QRect(0, 0, 204, 104), assets::BackgroundPicture());
}

void ClockWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    platform::windowSystem().skipTaskbar(this);  // the native window exists by now and is not mapped yet
}

void ClockWindow::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    if (e->spontaneous())
        windowPlace.windowMoved();
}

void ClockWindow::closeEvent(QCloseEvent *e)
{
    e->ignore();
    end();
}

// Without a task-bar button a minimised window could never be brought back.
void ClockWindow::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QMetaObject::invokeMethod(
            this,
            [this] {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                show();
            },
            Qt::QueuedConnection);
}
