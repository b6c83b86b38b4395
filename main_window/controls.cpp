#include "main_window/controls.h"

#include "main_window/accessibility.h"
#include "main_window/vb_units.h"
#include "platform/platform.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>
#include <cmath>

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

// Watches one top-level window for the moments the toolkit repaints it or the server exposes it,
// and first has every control that was drawn straight onto the window repaint into the toolkit's
// copy, which would otherwise still hold the pictures before.
class StraightDrawing final : public QObject {
public:
    explicit StraightDrawing(QWidget *window) : QObject(window), topLevel(window)
    {
        topLevel->installEventFilter(this);
        everyOne().insert(topLevel, this);
    }

    ~StraightDrawing() override { everyOne().remove(topLevel); }

    static StraightDrawing &of(QWidget *topLevel)
    {
        StraightDrawing *drawing = everyOne().value(topLevel);
        return drawing ? *drawing : *new StraightDrawing(topLevel);
    }

    void remember(PictureControl *control)
    {
        // The native window is made again after some changes of window flags.
        if (QWindow *native = topLevel->windowHandle(); native != watchedWindow) {
            if (watchedWindow)
                watchedWindow->removeEventFilter(this);
            watchedWindow = native;
            native->installEventFilter(this);
        }
        if (!remembered.contains(control))
            remembered.append(control);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        const bool repaint = watched == topLevel && e->type() == QEvent::UpdateRequest;
        const bool expose =
            watched == watchedWindow && (e->type() == QEvent::Expose || e->type() == QEvent::Paint);
        if (repaint || expose)
            repaintRemembered();
        return false;
    }

private:
    static QHash<const QWidget *, StraightDrawing *> &everyOne()
    {
        static QHash<const QWidget *, StraightDrawing *> drawings;
        return drawings;
    }

    void repaintRemembered()
    {
        for (const QPointer<PictureControl> &control : std::as_const(remembered))
            if (control && control->drawnStraight)
                control->update();
        remembered.clear();
    }

    QWidget *topLevel;
    QPointer<QWindow> watchedWindow;
    QList<QPointer<PictureControl>> remembered;
};

void PictureControl::showPicture()
{
    if (!putOnWindow())
        update();
}

bool PictureControl::putOnWindow()
{
    QWidget *top = window();
    const QWindow *native = top->windowHandle();
    if (!isVisible() || !native || !native->isExposed())
        return false;
    const qreal scale = native->devicePixelRatio();
    if (scale != std::round(scale))
        return false;
    const int k = int(scale);
    const QImage &pixels = devicePixels(scale);
    const QPoint origin = mapTo(top, QPoint(0, 0));
    // Only what no control in front covers: the pixels go onto the window, past the stacking.
    for (const QRect &part : visibleRegion()) {
        const QRect inDevice(part.topLeft() * k, part.size() * k);
        const QImage piece = inDevice == pixels.rect() ? pixels : pixels.copy(inDevice);
        if (!platform::windowSystem().PutImage(top, (origin + part.topLeft()) * k, piece))
            return false;
    }
    drawnStraight = true;
    StraightDrawing::of(top).remember(this);
    return true;
}

// The picture as paintEvent makes it at that scale: each pixel repeated as a k x k block.
const QImage &PictureControl::devicePixels(qreal scale)
{
    if (scale != deviceScale) {
        device.clear();
        deviceScale = scale;
    }
    const QImage &picture = shownPicture();
    auto found = device.find(picture.cacheKey());
    if (found == device.end()) {
        QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
        if (scale != 1)
            pixels = pixels.scaled(pixels.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        found = device.insert(picture.cacheKey(), pixels);
    }
    return *found;
}

void PictureControl::paintEvent(QPaintEvent *)
{
    drawnStraight = false;
    QPainter p(this);
    p.drawImage(rect(), shownPicture());
}

PictureBox::PictureBox(QWidget *parent, int leftTwips, int topTwips, const QImage &image)
    : PictureControl(parent, leftTwips, topTwips)
{
    setPicture(image);
}

void PictureBox::setPicture(const QImage &image)
{
    if (image.cacheKey() == picture.cacheKey())
        return;
    picture = image;
    setFixedSize(picture.size());
    showPicture();
}

void PictureBox::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    emit MouseDown(VbButton(e->button()), VbShift(e->modifiers()), float(PixelsToTwips(e->position().x())),
                   float(PixelsToTwips(e->position().y())));
}

ImageBox::ImageBox(QWidget *parent, int leftTwips, int topTwips, int widthTwips, int heightTwips,
                   const QImage &image)
    : PictureControl(parent, leftTwips, topTwips)
{
    setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    setPicture(image);
}

void ImageBox::setPicture(const QImage &image)
{
    if (image.cacheKey() == picture.cacheKey())
        return;
    picture = image;
    showPicture();
}

const QImage &ImageBox::shownPicture()
{
    auto found = stretched.find(picture.cacheKey());
    if (found == stretched.end())
        found = stretched.insert(picture.cacheKey(),
                                 picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return *found;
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
