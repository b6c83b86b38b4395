#include "main_window/controls.h"

#include "main_window/accessibility.h"
#include "main_window/vb_units.h"
#include "platform/platform.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

int VbButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    case Qt::BackButton: return 8;
    case Qt::ForwardButton: return 16;
    default: return 0;
    }
}

int VbButtons(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int VbShift(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

Control::Control(QWidget *parent, int leftTwips, int topTwips) : QWidget(parent)
{
    move(TwipsToPixels(leftTwips), TwipsToPixels(topTwips));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Label::Label(QWidget *parent, int leftTwips, int topTwips, const QFont &font, int heightPixels,
             Alignment alignment, const QString &caption, uint32_t backColor, uint32_t foreColor)
    : Control(parent, leftTwips, topTwips), caption(caption), backColor(backColor), foreColor(foreColor),
      alignment(alignment)
{
    setFont(font);
    setFixedHeight(heightPixels);
    fitToCaption();
}

void Label::setCaption(const QString &text)
{
    if (text == caption)
        return;
    caption = text;
    fitToCaption();
    update();
    CaptionChanged(this);
}

void Label::setBackColor(uint32_t colour)
{
    if (colour != backColor) {
        backColor = colour;
        update();
    }
}

void Label::setForeColor(uint32_t colour)
{
    if (colour != foreColor) {
        foreColor = colour;
        update();
    }
}

void Label::Refresh() { repaint(); }

void Label::fitToCaption()
{
    // The window behind shows again where a longer caption was, since the box shrinks with it.
    // Emboldened text inks past its advance: a pixel either side keeps it off the box's edges.
    const QFontMetrics metrics(font());
    const int ink = std::max(metrics.horizontalAdvance(caption), metrics.boundingRect(caption).width());
    setFixedWidth(std::max(1, ink + (font().bold() ? 2 : 0)));
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), VbColor(backColor));
    p.setPen(VbColor(foreColor));
    const Qt::Alignment flags = alignment == Alignment::Left    ? Qt::AlignLeft
                                : alignment == Alignment::Right ? Qt::AlignRight
                                                                : Qt::AlignHCenter;
    p.drawText(rect(), int(flags | Qt::AlignVCenter | Qt::TextSingleLine), caption);
}

void Label::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    if (e->button() == Qt::LeftButton)
        leftPressed = true;
}

// A click is a left press and a left release on the label. The second press of a double click
// arrives as a double-click event, which Control swallows, so a double click clicks once.
void Label::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    if (e->button() != Qt::LeftButton || !leftPressed)
        return;
    leftPressed = false;
    if (rect().contains(e->position().toPoint()))
        emit Click();
}

PictureBox::PictureBox(QWidget *parent, int leftTwips, int topTwips, const QImage &image)
    : Control(parent, leftTwips, topTwips)
{
    setPicture(image);
}

void PictureBox::setPicture(const QImage &image)
{
    if (image.cacheKey() == picture.cacheKey())
        return;
    picture = image;
    setFixedSize(picture.size());
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(rect(), picture);
}

void PictureBox::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    emit MouseDown(VbButton(e->button()), VbShift(e->modifiers()), float(PixelsToTwips(e->position().x())),
                   float(PixelsToTwips(e->position().y())));
}

ImageBox::ImageBox(QWidget *parent, int leftTwips, int topTwips, int widthTwips, int heightTwips,
                   const QImage &image)
    : Control(parent, leftTwips, topTwips)
{
    setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    setPicture(image);
}

void ImageBox::setPicture(const QImage &image)
{
    if (image.cacheKey() == picture.cacheKey())
        return;
    picture = image;
    update();
}

const QImage &ImageBox::stretchedPicture()
{
    auto found = stretched.find(picture.cacheKey());
    if (found == stretched.end())
        found = stretched.insert(picture.cacheKey(),
                                 picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return *found;
}

void ImageBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(rect(), stretchedPicture());
}

Timer::Timer(QObject *parent, int intervalMs, bool enabled) : QObject(parent), intervalMs(intervalMs)
{
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &Timer::fire);
    setEnabled(enabled);
}

void Timer::setEnabled(bool on)
{
    if (on == enabled)
        return;
    enabled = on;
    if (on)
        armForNextMultiple();
    else
        timer.stop();
}

void Timer::armForNextMultiple()
{
    const int64_t us = platform::timeOfDay().MicrosecondsSinceEpoch();
    const int64_t period = int64_t(intervalMs) * 1000;
    const int64_t untilNext = period - us % period;
    timer.start(int((untilNext + 999) / 1000));  // whole milliseconds, never early
}

void Timer::fire()
{
    armForNextMultiple();
    emit Tick();
}
