#include "platform/platform.h"
#include "ui/clock_window.h"
#include "ui/window_settings.h"

#include <QMoveEvent>

namespace {

// Long enough for a window manager to carry out the last move of a drag, short enough that a
// close right after the release still finds the place saved.
constexpr int kConfirmationWaitMs = 200;
// A move by the window manager (Alt+drag, a keyboard move) comes as a stream of steps: it is kept
// once this long passes without another, so the file is written once rather than at every step.
constexpr int64_t kWindowManagerMoveSettleMs = 300;

}  // namespace

// The drag starts from where the window really is, which a window manager may have chosen itself
// (i3 puts a new window a frame's width off, awesome below its bar); from then on the places we ask
// for drive it. The place before the drag stays the one we had, in case the drag is refused.
void ClockWindow::onBackgroundPressed()
{
    if (!backgroundHeld && !placeAwaitingConfirmation) {
        placeBeforeDrag = ownPlace;
        if (const auto real = platform::windowSystem().placeOnScreen(this))
            adoptPlaceFromScreen(*real / qMax(1.0, devicePixelRatioF()));
    }
    if (settledMoveSave)
        settledMoveSave->cancel();  // the drag saves its own place at the release
    backgroundHeld = true;
}

void ClockWindow::onPointerMoved(QPointF inWindow)
{
    acknowledgeByMove();
    dragStep(inWindow);
}

// The place we asked for last drives the arithmetic, not the one the window manager reports: its
// reports lag behind a moving pointer.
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

// Saved once the window system has the window where we asked; a move it refused, or carried out
// too late to tell, leaves the place before the drag, which is where a start finds the window again.
void ClockWindow::onBackgroundReleased()
{
    backgroundHeld = false;
    dragAnchored = false;
    repaintBackground();
    awaitPlaceConfirmation(kConfirmationWaitMs, placeBeforeDrag, true);
}

void ClockWindow::awaitPlaceConfirmation(int waitMs, QPointF otherwise, bool save)
{
    const int round = ++confirmationRounds;
    placeAwaitingConfirmation = true;
    placeBeforeDrag = otherwise;  // also for a drag that starts before the answer
    const QPoint asked = (ownPlace * qMax(1.0, devicePixelRatioF())).toPoint();
    platform::windowSystem().confirmPlace(this, asked, waitMs,
                                          [this, round, otherwise, save](bool confirmed) {
                                              if (round != confirmationRounds)
                                                  return;  // a later press has taken over
                                              placeAwaitingConfirmation = false;
                                              if (!confirmed)
                                                  ownPlace = otherwise;
                                              if (save)
                                                  SaveSettings();
                                          });
}

// A move we did not ask for (Alt+drag, a keyboard move by the window manager) becomes our place,
// or the next drag would jump back and the next save would store a stale place. Not while a drag
// of ours is under way: its late confirmations would pull the window back. A report of the place
// we have is a late one of our own move, and saves nothing.
void ClockWindow::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    if (!e->spontaneous() || backgroundHeld || placeAwaitingConfirmation)
        return;
    const auto place = platform::windowSystem().placeOnScreen(this);
    if (!place)
        return;
    const QPoint pixels = *place / qMax(1.0, devicePixelRatioF());
    if (pixels == ownPlace.toPoint())
        return;
    adoptPlaceFromScreen(pixels);
    saveOnceTheMoveSettles();
}

void ClockWindow::saveOnceTheMoveSettles()
{
    if (!settledMoveSave)
        settledMoveSave = platform::tickTimers().make([] { SaveSettings(); });
    settledMoveSave->fireAt(platform::tickCounter().now() + kWindowManagerMoveSettleMs);
}
