#include "ui/controls.h"

#include "platform/platform.h"
#include "ui/accessibility.h"
#include "ui/label_pictures.h"
#include "ui/label_text.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

Control::Control(QWidget *parent, QPoint place) : QWidget(parent)
{
    move(place);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Label::Label(QWidget *parent, QPoint place, const QFont &font, int height, Alignment align,
             const QString &caption, QRgb backColour, QRgb foreColour)
    : Control(parent, place), captionText(caption), back(backColour), fore(foreColour), alignment(align)
{
    setFont(font);
    setFixedHeight(height);
    fitToCaption();
}

void Label::setCaption(const QString &text)
{
    if (text == captionText)
        return;
    captionText = text;
    fitToCaption();
    update();
    CaptionChanged(this);
}

void Label::setBackColour(QRgb colour)
{
    if (colour != back) {
        back = colour;
        update();
    }
}

void Label::setForeColour(QRgb colour)
{
    if (colour != fore) {
        fore = colour;
        update();
    }
}

void Label::repaintNow() { repaint(); }

// The window behind shows again where a longer caption was, since the box shrinks with it.
// The width is the picture's at the label's own scale: Qt hints text only while it does not
// scale, so the width that fits a caption differs between scales.
void Label::fitToCaption()
{
    const QImage drawn = picture(devicePixelRatioF());
    setFixedWidth(drawn.isNull() ? label_text::FittedWidth(font(), captionText)
                                 : drawn.deviceIndependentSize().toSize().width());
}

Qt::Alignment Label::horizontal() const
{
    return alignment == Alignment::Left    ? Qt::AlignLeft
           : alignment == Alignment::Right ? Qt::AlignRight
                                           : Qt::AlignHCenter;
}

QImage Label::picture(qreal scale) const
{
    const int whole = int(std::lround(scale));
    if (whole != scale)
        return {};
    return label_pictures::Picture({font(), height(), horizontal(), captionText, back, fore}, whole);
}

// From the built picture where there is one: the font system then stays unloaded.
void Label::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QImage drawn = picture(devicePixelRatioF());
    if (!drawn.isNull() && drawn.deviceIndependentSize().toSize() == size())
        p.drawImage(QPoint(0, 0), drawn);
    else
        label_text::Paint(p, rect(), font(), horizontal(), captionText, back, fore);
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
        emit clicked();
}

SecondTimer::SecondTimer(QObject *parent, bool startEnabled)
    : QObject(parent), timer(platform::wallClockTimers().make([this] { fire(); }))
{
    setEnabled(startEnabled);
}

SecondTimer::~SecondTimer() = default;

void SecondTimer::setEnabled(bool on)
{
    if (on == enabled)
        return;
    enabled = on;
    if (on)
        timer->fireAt(platform::timeOfDay().microsecondsSinceEpoch());
    else
        timer->cancel();
}

// From the clock as it reads now, not from the moment the tick was due: a late tick never drifts.
void SecondTimer::armForNextSecond()
{
    constexpr int64_t kSecond = 1000000;
    const int64_t us = platform::timeOfDay().microsecondsSinceEpoch();
    timer->fireAt((us / kSecond + 1) * kSecond);
}

void SecondTimer::fire()
{
    if (!enabled)
        return;
    armForNextSecond();
    emit tick();
}
