#include "platform/platform.h"
#include "ui/clock_window.h"
#include "ui/window_settings.h"

#include <QMoveEvent>

void ClockWindow::onBackgroundPressed() { backgroundHeld = true; }

void ClockWindow::onPointerMoved(QPointF inWindow)
{
    acknowledgeByMove();
    dragStep(inWindow);
}

void ClockWindow::dragStep(QPointF inWindow)
{
    if (!backgroundHeld)
        return;
    if (!dragAnchored) {
        dragAnchor = inWindow;
        dragAnchored = true;
    }
    moveTo(place() + inWindow - dragAnchor);
}

void ClockWindow::onBackgroundReleased()
{
    backgroundHeld = false;
    dragAnchored = false;
    SaveSettings();
    repaintBackground();
}

// A move we did not ask for (Alt+drag, a keyboard move by the window manager) becomes our place,
// or the next drag would jump back and the next save would store a stale place.
void ClockWindow::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    if (!e->spontaneous() || backgroundHeld)
        return;
    if (const auto place = platform::windowSystem().placeOnScreen(this))
        adoptPlaceFromScreen(*place / qMax(1.0, devicePixelRatioF()));
}
