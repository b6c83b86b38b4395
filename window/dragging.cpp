#include "main_window/form1.h"
#include "platform/platform.h"
#include "settings/module2.h"

#include <QMoveEvent>

void Form1::Form_MouseDown(int, int, float, float) { MouseHeld = true; }

void Form1::Form_MouseMove(int, int, float x, float y)
{
    AcknowledgeAlarm();
    DragStep(x, y);
}

void Form1::DragStep(float x, float y)
{
    if (!MouseHeld)
        return;
    if (!DragAnchored) {
        DragX = x;
        DragY = y;
        DragAnchored = true;
    }
    setLeft(Left() + x - float(DragX.Number()));
    setTop(Top() + y - DragY);
}

void Form1::Form_MouseUp(int, int, float, float)
{
    MouseHeld = false;
    DragAnchored = false;
    SaveSettings();
    Cls();
}

// A move we did not ask for (Alt+drag, a keyboard move by the window manager) becomes our place,
// or the next drag would jump back and the next save would store a stale place.
void Form1::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    if (!e->spontaneous() || MouseHeld)
        return;
    if (const auto place = platform::windowSystem().PlaceOnScreen(this))
        AdoptPlaceFromScreen(*place / qMax(1.0, devicePixelRatioF()));
}
