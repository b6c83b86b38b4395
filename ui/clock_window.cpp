#include "ui/clock_window.h"

#include "assets/pictures.h"
#include "platform/fonts.h"
#include "platform/platform.h"
#include "ui/accessibility.h"
#include "ui/digit_glyphs.h"
#include "ui/face_colours.h"

#include <QCloseEvent>
#include <QPainter>

namespace {

ClockWindow *theWindow = nullptr;

const char *const kGothicName = "ＭＳ Ｐゴシック";
const char *const kMinchoName = "ＭＳ Ｐ明朝";

QFont fontA() { return platform::DesignFont(kGothicName, 11, 700); }
QFont fontB() { return platform::DesignFont(kMinchoName, 12, 400); }

}  // namespace

ClockWindow &ClockWindow::instance()
{
    if (!theWindow) {
        theWindow = new ClockWindow;  // never destroyed: the program ends from inside its handlers
        theWindow->load();
    }
    return *theWindow;
}

void ClockWindow::forgetInstance()
{
    delete theWindow;
    theWindow = nullptr;
}

ClockWindow::ClockWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint)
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
    // Destroyed by another client, the window cannot come back: end as an unload does.
    platform::windowSystem().whenDestroyedFromOutside(this, [this] { unload(); });
    AnnounceFaceChanges(*this);
}

// Created back to front, so that each control lies in front of those before it; picture boxes
// come last, in front of the labels and image boxes.
void ClockWindow::createControls()
{
    using A = Label::Alignment;
    const QImage glyph0 = Glyph(0);
    exitButton = new Label(this, {162, 75}, fontA(), 11, A::Centre, "EXIT", kBlack, kOrange);
    rightColon = new ImageBox(this, {108, 36, 12, 29}, assets::ColonPicture());
    thirdPairOnes = new ImageBox(this, {138, 36, 18, 29}, glyph0);
    thirdPairTens = new ImageBox(this, {120, 36, 18, 29}, glyph0);
    modeCaption =
        new Label(this, {21, 18}, fontB(), 12, A::Left, QString::fromUtf8("現在時刻"), kBlack, kOrange);
    topmostSwitch = new Label(this, {135, 90}, fontA(), 11, A::Right, "Always Top", kBlack, kOrange);
    clockModeButton = new Label(this, {27, 72}, fontA(), 11, A::Centre, "CL", kRed, kBlack);
    timerModeButton = new Label(this, {45, 72}, fontA(), 11, A::Centre, "TM", kBlack, kOrange);
    startButton = new Label(this, {66, 72}, fontA(), 11, A::Centre, "START", kBlack, kOrange);
    stopClearButton = new Label(this, {111, 72}, fontA(), 11, A::Centre, "STOP", kBlack, kOrange);
    clockRefresh = new SecondTimer(this, true);
    pmIndicator = new PictureBox(this, {162, 48}, assets::PmPicture());
    amIndicator = new PictureBox(this, {162, 24}, assets::AmPicture());
    secondPairOnes = new PictureBox(this, {90, 30}, glyph0);
    secondPairTens = new PictureBox(this, {72, 30}, glyph0);
    leftColon = new PictureBox(this, {60, 30}, assets::ColonPicture());
    firstPairOnes = new PictureBox(this, {42, 30}, glyph0);
    firstPairTens = new PictureBox(this, {24, 30}, glyph0);
    runningIndicator = new PictureBox(this, {162, 36}, assets::RunningPicture());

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

void ClockWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    platform::windowSystem().skipTaskbar(this);  // the native window exists by now and is not mapped yet
}

void ClockWindow::moveTo(QPointF place)
{
    ownPlace = place;
    move(ownPlace.toPoint());
}

void ClockWindow::adoptPlaceFromScreen(QPoint pixels)
{
    if (pixels != ownPlace.toPoint())
        ownPlace = pixels;
}

void ClockWindow::repaintBackground() { update(); }

void ClockWindow::load()
{
    runWake = platform::tickTimers().make([this] { onRunWake(); });
    showModelOnLabels();
    drawTimeChanges();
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

void ClockWindow::unload() { platform::programEnd().end(); }

void ClockWindow::onExitClicked()
{
    exitButton->setBackColour(kRed);
    exitButton->repaintNow();
    platform::programEnd().end();
}

void ClockWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(QRect(0, 0, 204, 104), assets::BackgroundPicture());
}

void ClockWindow::keyPressEvent(QKeyEvent *e)
{
    e->accept();
    onKeyPressed();
}

// From the global pointer place and our own place, so that a drag stays exact while the window
// moves under the pointer.
QPointF ClockWindow::pointerInWindow(const QMouseEvent *e) const { return e->globalPosition() - ownPlace; }

void ClockWindow::mousePressEvent(QMouseEvent *) { onBackgroundPressed(); }

void ClockWindow::mouseMoveEvent(QMouseEvent *e) { onPointerMoved(pointerInWindow(e)); }

void ClockWindow::mouseReleaseEvent(QMouseEvent *) { onBackgroundReleased(); }

void ClockWindow::closeEvent(QCloseEvent *e)
{
    e->ignore();
    unload();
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
