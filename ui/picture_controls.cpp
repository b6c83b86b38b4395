#include "ui/controls.h"

#include "platform/platform.h"

#include <QEvent>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVarLengthArray>
#include <QWindow>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Copies a rectangle of one RGB32 image into another, row by row. The rows are found from the
// first one: a scanLine() a row would check the image for sharing on every row.
void CopyPixels(const QImage &from, const QRect &area, QImage &to, QPoint at)
{
    const size_t rowBytes = size_t(area.width()) * 4;
    const uchar *source =
        from.constBits() + qsizetype(area.y()) * from.bytesPerLine() + qsizetype(area.x()) * 4;
    uchar *target = to.bits() + qsizetype(at.y()) * to.bytesPerLine() + qsizetype(at.x()) * 4;
    for (int y = 0; y < area.height(); ++y, source += from.bytesPerLine(), target += to.bytesPerLine())
        std::memcpy(target, source, rowBytes);
}

}  // namespace

class StraightDrawing;

namespace {
StraightDrawing *lastUsed = nullptr;
}

// Watches one top-level window for the moments the toolkit repaints it or the server exposes it,
// and first has every control that was drawn straight onto the window repaint into the toolkit's
// copy, which would otherwise still hold the pictures before.
//
// It also keeps its own copy of what the window shows, in device pixels: a change of the face is
// drawn into it and the area the change covers is put from it in one request, so that the parts
// between and around the changed slots (a colon, the background, a slot in front) are right.
class StraightDrawing final : public QObject {
public:
    explicit StraightDrawing(QWidget *window) : QObject(window), topLevel(window)
    {
        topLevel->installEventFilter(this);
        everyOne().insert(topLevel, this);
    }

    ~StraightDrawing() override
    {
        everyOne().remove(topLevel);
        if (lastUsed == this)
            lastUsed = nullptr;
    }

    // Asked for at least twice a face change, nearly always for the one window.
    static StraightDrawing &of(QWidget *topLevel)
    {
        if (lastUsed && lastUsed->topLevel == topLevel)
            return *lastUsed;
        StraightDrawing *drawing = everyOne().value(topLevel);
        lastUsed = drawing ? drawing : new StraightDrawing(topLevel);
        return *lastUsed;
    }

    // A picture mattering only once it is part of a change: inside one, it waits for its end.
    void pictureChanged(PictureControl *control)
    {
        note(control);
        if (openChanges == 0)
            showChanges();
    }

    // Outside a change the toolkit repaints what a control leaves or covers, as it always does.
    void shownOrHidden(PictureControl *control)
    {
        copyIsCurrent = false;
        if (openChanges == 0)
            return;
        note(control);
        layoutChanged = true;
    }

    void beginChange() { ++openChanges; }
    void endChange()
    {
        if (--openChanges == 0)
            showChanges();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        const bool repaint = watched == topLevel && e->type() == QEvent::UpdateRequest;
        const bool expose =
            watched == watchedWindow && (e->type() == QEvent::Expose || e->type() == QEvent::Paint);
        if (repaint || expose) {
            copyIsCurrent = false;  // the toolkit is about to draw what our copy does not know
            repaintRemembered();
        }
        return false;
    }

private:
    static QHash<const QWidget *, StraightDrawing *> &everyOne()
    {
        static QHash<const QWidget *, StraightDrawing *> drawings;
        return drawings;
    }

    void note(PictureControl *control)
    {
        if (!changed.contains(control))
            changed.append(control);
    }

    void showChanges()
    {
        const Changed controls = std::exchange(changed, {});
        const bool relayout = std::exchange(layoutChanged, false);
        if (controls.isEmpty())
            return;
        if (putOnWindow(controls, relayout))
            return;
        for (PictureControl *control : controls)
            if (control->isVisible())
                control->update();
    }

    // The controls of one change; they live as long as the window, which outlives the change.
    using Changed = QVarLengthArray<PictureControl *, 8>;

    bool putOnWindow(const Changed &controls, bool relayout)
    {
        QWindow *native = topLevel->windowHandle();
        if (!topLevel->isVisible() || !native || !native->isExposed())
            return false;
        const qreal scale = native->devicePixelRatio();
        if (scale != std::round(scale))
            return false;
        const int k = int(scale);
        if (relayout || !copyIsCurrent || copy.size() != topLevel->size() * k)
            makeCopy(k);
        QRect area;  // in logical pixels of the window
        for (PictureControl *control : controls) {
            if (control->isVisible())
                area |= visibleParts(control).boundingRect();
            else if (relayout)
                area |= QRect(control->mapTo(topLevel, QPoint(0, 0)), control->size());
        }
        area &= topLevel->rect();
        if (area.isEmpty())
            return true;
        const QRect inDevice(area.topLeft() * k, area.size() * k);
        if (PictureControl *whole = relayout ? nullptr : wholeSlot(controls, area)) {
            // Most changes of a run: one slot, whole. Its pixels go as they are; the copy takes
            // them only when a later change needs it.
            if (!platform::windowSystem().putImage(topLevel, inDevice.topLeft(), whole->devicePixels(k)))
                return false;
            if (!staleInCopy.contains(whole))
                staleInCopy.append(whole);
        } else {
            if (!relayout) {
                for (PictureControl *control : std::as_const(staleInCopy))
                    if (!controls.contains(control))  // drawn below with its new picture
                        drawIntoCopy(control, visibleParts(control), k);
                for (PictureControl *control : controls)
                    if (control->isVisible())
                        drawIntoCopy(control, visibleParts(control), k);
            }
            staleInCopy.clear();
            if (piece.size() != inDevice.size())
                piece = QImage(inDevice.size(), QImage::Format_RGB32);
            CopyPixels(copy, inDevice, piece, QPoint(0, 0));
            if (!platform::windowSystem().putImage(topLevel, inDevice.topLeft(), piece))
                return false;
        }
        for (PictureControl *control : controls)
            if (control->isVisible()) {
                control->drawnStraight = true;
                remember(control);
            }
        return true;
    }

    // The one control of a change when the change is all of it and nothing covers any of it.
    PictureControl *wholeSlot(const Changed &controls, QRect area)
    {
        PictureControl *only = controls.size() == 1 ? controls[0] : nullptr;
        if (only && only->isVisible() && visibleParts(only).rectCount() == 1 &&
            area == QRect(only->placeInWindow, only->size()))
            return only;
        return nullptr;
    }

    // What of a control no control in front covers, in the window's logical pixels; the same
    // until the toolkit next repaints or a picture control shows or hides.
    // Worked out once a layout: the slots of a run keep theirs from frame to frame.
    const QRegion &visibleParts(PictureControl *control)
    {
        if (control->partsLayout != layout) {
            control->placeInWindow = control->mapTo(topLevel, QPoint(0, 0));
            control->partsShown = control->visibleRegion().translated(control->placeInWindow);
            control->partsLayout = layout;
        }
        return control->partsShown;
    }

    void forgetParts() { ++layout; }

    void drawIntoCopy(PictureControl *control, const QRegion &parts, int k)
    {
        const QImage &pixels = control->devicePixels(k);
        const QPoint origin = control->placeInWindow;
        for (const QRect &part : parts)
            CopyPixels(pixels, QRect((part.topLeft() - origin) * k, part.size() * k), copy,
                       part.topLeft() * k);
    }

    // The window as the toolkit would paint it now: its background, then each control shown, back
    // to front. Picture controls are copied from their pictures; the labels paint themselves.
    void makeCopy(int k)
    {
        forgetParts();
        staleInCopy.clear();
        copy = QImage(topLevel->size() * k, QImage::Format_RGB32);
        copy.setDevicePixelRatio(k);
        {
            QPainter painter(&copy);
            topLevel->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground);
            for (QObject *child : topLevel->children()) {
                auto *widget = qobject_cast<QWidget *>(child);
                if (!widget || widget->isHidden() || widget->isWindow())
                    continue;
                if (auto *picture = qobject_cast<PictureControl *>(widget)) {
                    painter.end();
                    drawIntoCopy(picture, visibleParts(picture), k);
                    painter.begin(&copy);
                } else {
                    widget->render(&painter, widget->pos(), QRegion(), QWidget::DrawChildren);
                }
            }
        }
        copyIsCurrent = true;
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

    void repaintRemembered()
    {
        forgetParts();
        for (const QPointer<PictureControl> &control : std::as_const(remembered))
            if (control && control->drawnStraight)
                control->update();
        remembered.clear();
    }

    QWidget *topLevel;
    QPointer<QWindow> watchedWindow;
    QList<QPointer<PictureControl>> remembered;
    int openChanges = 0;
    Changed changed;             // in this change, in the order they changed
    Changed staleInCopy;         // put on the window, not yet drawn into the copy
    bool layoutChanged = false;  // a picture control showed or hid in this change
    QImage copy;                 // what the window shows, in device pixels
    bool copyIsCurrent = false;
    quint64 layout = 1;  // counts the layouts the toolkit may have changed; controls start at 0
    QImage piece;        // the area of one change, kept for the next one of the same size
};

OnePicture::OnePicture(QWidget *window) : topLevel(window) { StraightDrawing::of(topLevel).beginChange(); }

OnePicture::~OnePicture() { StraightDrawing::of(topLevel).endChange(); }

void PictureControl::showPicture() { StraightDrawing::of(window()).pictureChanged(this); }

void PictureControl::setVisible(bool visible)
{
    const bool wasHidden = isHidden();
    Control::setVisible(visible);
    if (isHidden() != wasHidden)
        StraightDrawing::of(window()).shownOrHidden(this);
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
    auto found = stretched.find(picture.cacheKey());
    if (found == stretched.end())
        found = stretched.insert(picture.cacheKey(),
                                 picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    shown = *found;
    showPicture();
}
