#include "ui/controls.h"

#include "platform/platform.h"

#include <QEvent>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>
#include <cmath>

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
        if (!platform::windowSystem().putImage(top, (origin + part.topLeft()) * k, piece))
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

PictureBox::PictureBox(QWidget *parent, QPoint place, const QImage &image) : PictureControl(parent, place)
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
    emit pressed(e->button());
}

ImageBox::ImageBox(QWidget *parent, QRect box, const QImage &image) : PictureControl(parent, box.topLeft())
{
    setFixedSize(box.size());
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
