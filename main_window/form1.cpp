/*
 * Builds the clock window and turns Qt's events into the Form_ and control handlers. The first
 * Instance() call creates the controls, connects their signals, then resets the state and draws
 * the time. Mouse events reach the handlers in twips measured from the window's recorded place,
 * which setLeft, setTop and AdoptPlaceFromScreen keep. EXIT, a window close and destruction by
 * another client all finish in programEnd().End().
 */
#include "main_window/form1.h"

#include "assets/pictures.h"
#include "main_window/accessibility.h"
#include "main_window/form2.h"
#include "main_window/vb_units.h"
#include "platform/fonts.h"
#include "platform/platform.h"

#include <QCloseEvent>
#include <QPainter>

namespace {

Form1 *instance = nullptr;

const char *const kGothicName = "ＭＳ Ｐゴシック";
const char *const kMinchoName = "ＭＳ Ｐ明朝";

QFont fontA() { return platform::DesignFont(kGothicName, 11, 700); }
QFont fontB() { return platform::DesignFont(kMinchoName, 12, 400); }

}  // namespace

Form1 &Form1::Instance()
{
    if (!instance) {
        // The pointer is set before Form_Load runs, so code called during loading may use
        // Instance() and gets this same window. The constructor must not, as the pointer is still
        // null there.
        instance = new Form1;  // never destroyed: the program ends from inside its handlers
        instance->Form_Load();
    }
    return *instance;
}

// References and control pointers taken from the old window dangle after this.
void Form1::ForgetInstance()
{
    delete instance;
    instance = nullptr;
}

Form1::Form1() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint)
{
    InstallAccessibility();
    setWindowTitle("KIRO-CLOCK");
    setWindowIcon(QIcon(QPixmap::fromImage(assets::IconPicture())));
    setFixedSize(204, 104);
    // Qt no longer clears the background, so paintEvent has to cover the whole surface.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // the alarm is acknowledged by a move without a button held
    // The controls must exist first, since connectHandlers passes their pointers to connect.
    createControls();
    connectHandlers();
    // Destroyed by another client, the window cannot come back: end as an unload does.
    platform::windowSystem().WhenDestroyedFromOutside(this, [this] {
        int16_t Cancel = 0;
        Form_Unload(Cancel);
    });
    AnnounceFaceChanges(*this);
}

// Created back to front, so that each control lies in front of those before it; picture boxes
// come last, in front of the labels and image boxes.
void Form1::createControls()
{
    using A = Label::Alignment;
    // Each digit slot starts from a copy of this one image, so the face begins as all zeros.
    // Places and sizes below are in twips, 15 to the pixel: 2430 is pixel 162 of the 204 across.
    const QImage glyph0 = Glyph(0);
    Label2 = new Label(this, 2430, 1125, fontA(), 11, A::Centre, "EXIT", vbBlack, vbOrange);
    Image3 = new ImageBox(this, 1620, 540, 180, 435, assets::ColonPicture());
    Image2 = new ImageBox(this, 2070, 540, 270, 435, glyph0);
    Image1 = new ImageBox(this, 1800, 540, 270, 435, glyph0);
    Label1 =
        new Label(this, 315, 270, fontB(), 12, A::Left, QString::fromUtf8("現在時刻"), vbBlack, vbOrange);
    Label3 = new Label(this, 2025, 1350, fontA(), 11, A::Right, "Always Top", vbBlack, vbOrange);
    Label4 = new Label(this, 405, 1080, fontA(), 11, A::Centre, "CL", vbRed, vbBlack);
    Label5 = new Label(this, 675, 1080, fontA(), 11, A::Centre, "TM", vbBlack, vbOrange);
    Label6 = new Label(this, 990, 1080, fontA(), 11, A::Centre, "START", vbBlack, vbOrange);
    Label7 = new Label(this, 1665, 1080, fontA(), 11, A::Centre, "STOP", vbBlack, vbOrange);
    Timer1 = new Timer(this, true);
    Picture10 = new PictureBox(this, 2430, 720, assets::PmPicture());
    Picture9 = new PictureBox(this, 2430, 360, assets::AmPicture());
    Picture5 = new PictureBox(this, 1350, 450, glyph0);
    Picture4 = new PictureBox(this, 1080, 450, glyph0);
    Picture3[0] = new PictureBox(this, 900, 450, assets::ColonPicture());
    Picture2 = new PictureBox(this, 630, 450, glyph0);
    Picture1 = new PictureBox(this, 360, 450, glyph0);
    Picture6 = new PictureBox(this, 2430, 540, assets::RunningPicture());

    // These match the state AppInit sets, with no timer mode and nothing running.
    const std::initializer_list<Control *> hiddenAtStart = {Label7, Label6, Picture6, Picture9, Picture10};
    for (Control *control : hiddenAtStart)
        control->setVisible(false);
}

void Form1::connectHandlers()
{
    connect(Label2, &Label::Click, this, &Form1::Label2_Click);
    connect(Label3, &Label::Click, this, &Form1::Label3_Click);
    connect(Label4, &Label::Click, this, &Form1::Label4_Click);
    connect(Label5, &Label::Click, this, &Form1::Label5_Click);
    connect(Label6, &Label::Click, this, &Form1::Label6_Click);
    connect(Label7, &Label::Click, this, &Form1::Label7_Click);
    connect(Picture1, &PictureBox::MouseDown, this, &Form1::Picture1_MouseDown);
    connect(Picture2, &PictureBox::MouseDown, this, &Form1::Picture2_MouseDown);
    connect(Picture4, &PictureBox::MouseDown, this, &Form1::Picture4_MouseDown);
    connect(Picture5, &PictureBox::MouseDown, this, &Form1::Picture5_MouseDown);
    connect(Timer1, &Timer::Tick, this, &Form1::Timer1_Timer);
}

void Form1::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    platform::windowSystem().SkipTaskbar(this);  // the native window exists by now and is not mapped yet
}

// The record keeps the exact twips while the window goes to the nearest pixel: setLeft(110) moves
// it to pixel 7, yet Left() still returns 110.
void Form1::setLeft(float twips)
{
    leftTwips = twips;
    move(TwipsToPixels(leftTwips), TwipsToPixels(topTwips));
}

void Form1::setTop(float twips)
{
    topTwips = twips;
    move(TwipsToPixels(leftTwips), TwipsToPixels(topTwips));
}

void Form1::AdoptPlaceFromScreen(QPoint pixels)
{
    // If the screen agrees with the rounded record, the finer value stays. A Left of 110 shows at
    // pixel 7, and converting that back would turn it into 105.
    if (pixels == QPoint(TwipsToPixels(leftTwips), TwipsToPixels(topTwips)))
        return;
    leftTwips = float(PixelsToTwips(pixels.x()));
    topTwips = float(PixelsToTwips(pixels.y()));
}

void Form1::Cls() { update(); }

void Form1::Form_Load()
{
    AppInit();
    DrawTime();
}

void Form1::AppInit()
{
    // Assigning 0 also makes these two values non-empty, which IsEmpty() can tell apart from never
    // having been set.
    LastHour = 0;
    LastMinute = 0;
    LastSecond = 0;
    MouseHeld = false;
    DragAnchored = false;
    TimerMode = false;
    Running = false;
    Label4->setBackColor(vbRed);
}

// Cancel always comes back as 0, so unloading cannot be refused.
void Form1::Form_Unload(int16_t &Cancel)
{
    Cancel = 0;
    platform::programEnd().End();
}

void Form1::Label2_Click()
{
    // Coloured and refreshed before End, because the program ends inside this handler and no later
    // repaint would show the red.
    Label2->setBackColor(vbRed);
    Label2->Refresh();
    platform::programEnd().End();
}

void Form1::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(QRect(0, 0, 204, 104), assets::BackgroundPicture());
}

void Form1::keyPressEvent(QKeyEvent *e)
{
    e->accept();
    Form_KeyDown(e->key(), VbShift(e->modifiers()));
}

// From the global pointer place and our own Left/Top, so that a drag stays exact while the window
// moves under the pointer.
QPointF Form1::mouseTwips(const QMouseEvent *e) const
{
    // With Left at 105 and the pointer at screen pixel 27, x is 27 * 15 - 105 = 300. If the window
    // and pointer both go 10 pixels right, x is 37 * 15 - 255, still 300.
    const QPointF global = e->globalPosition();
    return {PixelsToTwips(global.x()) - leftTwips, PixelsToTwips(global.y()) - topTwips};
}

void Form1::mousePressEvent(QMouseEvent *e)
{
    const QPointF at = mouseTwips(e);
    // A press or release passes the one button that changed, whereas a move passes the set of
    // buttons held, since Qt reports no single button for a move.
    Form_MouseDown(VbButton(e->button()), VbShift(e->modifiers()), float(at.x()), float(at.y()));
}

void Form1::mouseMoveEvent(QMouseEvent *e)
{
    const QPointF at = mouseTwips(e);
    Form_MouseMove(VbButtons(e->buttons()), VbShift(e->modifiers()), float(at.x()), float(at.y()));
}

void Form1::mouseReleaseEvent(QMouseEvent *e)
{
    const QPointF at = mouseTwips(e);
    Form_MouseUp(VbButton(e->button()), VbShift(e->modifiers()), float(at.x()), float(at.y()));
}

void Form1::closeEvent(QCloseEvent *e)
{
    // Ignoring the event stops Qt from closing the window itself; the ending is left to
    // Form_Unload.
    e->ignore();
    int16_t Cancel = 0;
    Form_Unload(Cancel);
}

// Without a task-bar button a minimised window could never be brought back.
void Form1::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // The restore is queued so that it runs after this state change has been delivered, not from
    // within it. Only the minimised bit is cleared, leaving other window states alone, and Qt
    // drops the queued call if the window is destroyed first.
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QMetaObject::invokeMethod(
            this,
            [this] {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                show();
            },
            Qt::QueuedConnection);
}
