#include "main_window/controls.h"

#include "main_window/accessibility.h"
#include "main_window/vb_units.h"
#include "platform/platform.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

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
             Alignment align, const QString &text, uint32_t back, uint32_t fore)
    : Control(parent, leftTwips, topTwips), caption(text), backColor(back), foreColor(fore), alignment(align)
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

Timer::Timer(QObject *parent, bool startEnabled)
    : QObject(parent), timer(platform::wallClockTimers().Make([this] { fire(); }))
{
    setEnabled(startEnabled);
}

Timer::~Timer() = default;

void Timer::setEnabled(bool on)
{
    if (on == enabled)
        return;
    enabled = on;
    if (on)
        timer->FireAt(platform::timeOfDay().MicrosecondsSinceEpoch());
    else
        timer->Cancel();
}

// From the clock as it reads now, not from the moment the tick was due: a late tick never drifts.
void Timer::armForNextSecond()
{
    constexpr int64_t kSecond = 1000000;
    const int64_t us = platform::timeOfDay().MicrosecondsSinceEpoch();
    timer->FireAt((us / kSecond + 1) * kSecond);
}

void Timer::fire()
{
    if (!enabled)
        return;
    armForNextSecond();
    emit Tick();
}
