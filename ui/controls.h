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

class Control : public QWidget {
    Q_OBJECT
public:
    Control(QWidget *parent, QPoint place);
    bool shown() const { return !isHidden(); }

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
    Label(QWidget *parent, QPoint place, const QFont &font, int height, Alignment alignment,
          const QString &caption, QRgb backColour, QRgb foreColour);

    QString caption() const { return captionText; }
    void setCaption(const QString &text);
    QRgb backColour() const { return back; }
    void setBackColour(QRgb colour);
    QRgb foreColour() const { return fore; }
    void setForeColour(QRgb colour);
    void repaintNow();
    // Whether the caption is painted from a picture built with the program at the label's screen
    // scale, rather than through the font system.
    bool paintsPicture() const { return !picture(devicePixelRatioF()).isNull(); }
    bool clickable() const { return isSignalConnected(QMetaMethod::fromSignal(&Label::clicked)); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void fitToCaption();
    Qt::Alignment horizontal() const;
    QImage picture(qreal scale) const;  // null when there is none for this caption and colours

    QString captionText;
    QRgb back;
    QRgb fore;
    Alignment alignment;
    bool leftPressed = false;
};

// A control that shows a picture. A new picture is on the screen at once: where the window is
// exposed its pixels go straight onto the window, at a fraction of the cost of a repaint; otherwise
// the control repaints the usual way. Before the toolkit next repaints or exposes the window, every
// control drawn straight is repainted too, so that the toolkit's copy of the window stays right.
// The pictures of one face change go together (see OnePicture).
class PictureControl : public Control {
    Q_OBJECT
public:
    using Control::Control;
    // Inside a OnePicture, showing or hiding is part of that picture too.
    void setVisible(bool visible) override;

protected:
    void showPicture();
    // The picture at the control's own size, as the control paints it.
    virtual const QImage &shownPicture() = 0;
    void paintEvent(QPaintEvent *) override;

private:
    friend class StraightDrawing;
    const QImage &devicePixels(qreal scale);

    bool drawnStraight = false;    // on the window, but not yet in the toolkit's copy of it
    QHash<qint64, QImage> device;  // shown pictures at the screen's scale, by picture
    qreal deviceScale = 0;
    // Where in the window the control lies and what of it no control in front covers, in the
    // window's logical pixels, as worked out in StraightDrawing's layout `partsLayout`.
    quint64 partsLayout = 0;
    QPoint placeInWindow;
    QRegion partsShown;
};

// One change of the face, however many pictures it takes: every picture shown and every picture
// control shown or hidden while it lives reaches the window when it ends, as one put of the area
// they cover. The X server carries out one request whole, so no grab of the window, and no
// screen, ever sees half of the change (10 59 59 on the way from 09:59:59 to 10:00:00). Without
// one, each picture goes on its own.
class OnePicture {
public:
    explicit OnePicture(QWidget *window);
    ~OnePicture();
    OnePicture(const OnePicture &) = delete;
    OnePicture &operator=(const OnePicture &) = delete;

private:
    QWidget *topLevel;
};

// Shows one picture at its own size; the box takes the picture's size.
class PictureBox : public PictureControl {
    Q_OBJECT
public:
    PictureBox(QWidget *parent, QPoint place, const QImage &picture);
    QImage shownImage() const { return picture; }
    void setPicture(const QImage &image);

signals:
    // Also for the second press of a double click: every press counts.
    void pressed(Qt::MouseButton button);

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
    ImageBox(QWidget *parent, QRect box, const QImage &picture);
    QImage shownImage() const { return picture; }
    void setPicture(const QImage &image);

protected:
    const QImage &shownPicture() override { return shown; }

private:
    QImage picture;
    QImage shown;  // the picture at the box's size
    // Pictures at the box's logical size, made once per picture: a screen scale then only repeats pixels.
    QHash<qint64, QImage> stretched;
};

// The clock's timer: ticks once just after each change of the wall clock's second, so that the
// face shows a new second within a millisecond or so, and sleeps in between. The first tick after
// enabling comes at once. It waits on the wall clock itself, so a clock that is set or a resume
// from suspend ticks at once too.
class SecondTimer : public QObject {
    Q_OBJECT
public:
    SecondTimer(QObject *parent, bool startEnabled);
    ~SecondTimer() override;
    void setEnabled(bool on);

signals:
    void tick();

private:
    void armForNextSecond();
    void fire();

    std::unique_ptr<platform::WallClockTimer> timer;
    bool enabled = false;
};
