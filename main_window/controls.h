#pragma once
// The window's controls: small widgets whose properties read like the window's design.
// Every visible control keeps the mouse events inside it, so the window sees only its background.
#include <QHash>
#include <QImage>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QWidget>
#include <cstdint>
#include <memory>

namespace platform {
class WallClockTimer;
}

// Mouse buttons and modifier keys as the handlers number them.
int VbButton(Qt::MouseButton button);
int VbButtons(Qt::MouseButtons buttons);  // the buttons held, as a bit mask
int VbShift(Qt::KeyboardModifiers modifiers);

class Control : public QWidget {
    Q_OBJECT
public:
    Control(QWidget *parent, int leftTwips, int topTwips);
    bool Visible() const { return !isHidden(); }

protected:
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent *e) override { e->accept(); }
};

// One line of text on an opaque box that fits the caption and keeps its left and top edge.
class Label : public Control {
    Q_OBJECT
public:
    enum class Alignment { Left, Centre, Right };
    Label(QWidget *parent, int leftTwips, int topTwips, const QFont &font, int heightPixels,
          Alignment alignment, const QString &caption, uint32_t backColor, uint32_t foreColor);

    QString Caption() const { return caption; }
    void setCaption(const QString &text);
    uint32_t BackColor() const { return backColor; }
    void setBackColor(uint32_t colour);
    uint32_t ForeColor() const { return foreColor; }
    void setForeColor(uint32_t colour);
    void Refresh();  // repaint at once
    bool Clickable() const { return isSignalConnected(QMetaMethod::fromSignal(&Label::Click)); }

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void fitToCaption();

    QString caption;
    uint32_t backColor;
    uint32_t foreColor;
    Alignment alignment;
    bool leftPressed = false;
};

// A control that shows a picture. A new picture is on the screen at once: where the window is
// exposed its pixels go straight onto the window, at a fraction of the cost of a repaint; otherwise
// the control repaints the usual way. Before the toolkit next repaints or exposes the window, every
// control drawn straight is repainted too, so that the toolkit's copy of the window stays right.
class PictureControl : public Control {
    Q_OBJECT
public:
    using Control::Control;

protected:
    void showPicture();
    // The picture at the control's own size, as the control paints it.
    virtual const QImage &shownPicture() = 0;
    void paintEvent(QPaintEvent *) override;

private:
    friend class StraightDrawing;
    bool putOnWindow();
    const QImage &devicePixels(qreal scale);

    bool drawnStraight = false;    // on the window, but not yet in the toolkit's copy of it
    QHash<qint64, QImage> device;  // shown pictures at the screen's scale, by picture
    qreal deviceScale = 0;
};

// Shows one picture at its own size; the box takes the picture's size.
class PictureBox : public PictureControl {
    Q_OBJECT
public:
    PictureBox(QWidget *parent, int leftTwips, int topTwips, const QImage &picture);
    QImage Picture() const { return picture; }
    void setPicture(const QImage &image);

signals:
    // Also for the second press of a double click: every press counts.
    void MouseDown(int Button, int Shift, float x, float y);

protected:
    const QImage &shownPicture() override { return picture; }
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override { mousePressEvent(e); }

private:
    QImage picture;
};

// Stretches its picture to its own fixed size.
class ImageBox : public PictureControl {
    Q_OBJECT
public:
    ImageBox(QWidget *parent, int leftTwips, int topTwips, int widthTwips, int heightTwips,
             const QImage &picture);
    QImage Picture() const { return picture; }
    void setPicture(const QImage &image);

protected:
    const QImage &shownPicture() override;

private:
    QImage picture;
    // Pictures at the box's logical size, made once per picture: a screen scale then only repeats pixels.
    QHash<qint64, QImage> stretched;
};

// The clock's timer: ticks once just after each change of the wall clock's second, so that the
// face shows a new second within a millisecond or so, and sleeps in between. The first tick after
// enabling comes at once. It waits on the wall clock itself, so a clock that is set or a resume
// from suspend ticks at once too.
class Timer : public QObject {
    Q_OBJECT
public:
    Timer(QObject *parent, bool startEnabled);
    ~Timer() override;
    bool Enabled() const { return enabled; }
    void setEnabled(bool on);

signals:
    void Tick();

private:
    void armForNextSecond();
    void fire();

    std::unique_ptr<platform::WallClockTimer> timer;
    bool enabled = false;
};
