#pragma once
// The window's controls: small widgets whose properties read like the window's design.
// Every visible control keeps the mouse events inside it, so the window sees only its background.
#include <QHash>
#include <QImage>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <cstdint>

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

// Shows one picture at its own size; the box takes the picture's size.
class PictureBox : public Control {
    Q_OBJECT
public:
    PictureBox(QWidget *parent, int leftTwips, int topTwips, const QImage &picture);
    QImage Picture() const { return picture; }
    void setPicture(const QImage &image);

signals:
    // Also for the second press of a double click: every press counts.
    void MouseDown(int Button, int Shift, float x, float y);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override { mousePressEvent(e); }

private:
    QImage picture;
};

// Stretches its picture to its own fixed size.
class ImageBox : public Control {
    Q_OBJECT
public:
    ImageBox(QWidget *parent, int leftTwips, int topTwips, int widthTwips, int heightTwips,
             const QImage &picture);
    QImage Picture() const { return picture; }
    void setPicture(const QImage &image);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    const QImage &stretchedPicture();

    QImage picture;
    // Pictures at the box's logical size, made once per picture: a screen scale then only repeats pixels.
    QHash<qint64, QImage> stretched;
};

// Ticks on the wall clock's multiples of its interval, so that a clock face drawn on a tick changes
// within a millisecond or so of the true second, not up to a whole interval later.
class Timer : public QObject {
    Q_OBJECT
public:
    Timer(QObject *parent, int intervalMs, bool enabled);
    bool Enabled() const { return enabled; }
    void setEnabled(bool on);

signals:
    void Tick();

private:
    void armForNextMultiple();
    void fire();

    QTimer timer;
    int intervalMs;
    bool enabled = false;
};
