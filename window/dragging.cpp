#include "main_window/form1.h"
#include "settings/module2.h"

#include <QGuiApplication>
#include <QMoveEvent>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>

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

namespace {

// Where the window really is, asked of the X server; pos() is often stale under a window manager.
std::optional<QPoint> PlaceOnScreen(QWidget *window)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c || !window->windowHandle())
        return std::nullopt;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(window->winId()), screen->root, 0, 0), nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint place(reply->dst_x, reply->dst_y);
    free(reply);
    return place;
}

}  // namespace

// A move we did not ask for (Alt+drag, a keyboard move by the window manager) becomes our place,
// or the next drag would jump back and the next save would store a stale place.
void Form1::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    if (!e->spontaneous() || MouseHeld)
        return;
    if (const auto place = PlaceOnScreen(this))
        AdoptPlaceFromScreen(*place / qMax(1.0, devicePixelRatioF()));
}
