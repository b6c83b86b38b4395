#include "platform/real_platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>

namespace platform {
namespace {

xcb_connection_t *X11Connection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

class X11WindowSystem final : public WindowSystem {
public:
    // Qt never asks for these itself; set before the map, Qt keeps them when it maps. Once for each
    // native window: a change of window flags may have made a new one.
    void SkipTaskbar(QWidget *window) override
    {
        xcb_connection_t *c = X11Connection();
        if (!c || skipTaskbarWindow == window->winId())
            return;
        skipTaskbarWindow = window->winId();
        const xcb_atom_t states[] = {Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), Atom(c, "_NET_WM_STATE_SKIP_PAGER")};
        xcb_change_property(c, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), Atom(c, "_NET_WM_STATE"),
                            XCB_ATOM_ATOM, 32, 2, states);
        xcb_flush(c);
    }

    // Asked of the X server: QWidget::pos() is often stale under a window manager.
    std::optional<QPoint> PlaceOnScreen(QWidget *window) override
    {
        xcb_connection_t *c = X11Connection();
        if (!c || !window->windowHandle())
            return std::nullopt;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, xcb_window_t(window->winId()), screen->root, 0, 0), nullptr);
        if (!reply)
            return std::nullopt;
        const QPoint place(reply->dst_x, reply->dst_y);
        std::free(reply);
        return place;
    }

    QList<QRect> Screens() override
    {
        QList<QRect> rects;
        for (const QScreen *screen : QGuiApplication::screens())
            rects.append(screen->geometry());
        return rects;
    }

    void Flush() override
    {
        if (xcb_connection_t *c = X11Connection())
            xcb_flush(c);
    }

    // A mapped window's state belongs to the window manager: ask it with a client message to the root.
    void DemandAttention(QWidget *window, bool on) override
    {
        xcb_connection_t *c = X11Connection();
        if (!c || !window->windowHandle())
            return;
        constexpr uint32_t kRemove = 0, kAdd = 1, kFromApplication = 1;
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = xcb_window_t(window->winId());
        request.type = Atom(c, "_NET_WM_STATE");
        request.data.data32[0] = on ? kAdd : kRemove;
        request.data.data32[1] = Atom(c, "_NET_WM_STATE_DEMANDS_ATTENTION");
        request.data.data32[3] = kFromApplication;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&request));
        xcb_flush(c);
    }

private:
    WId skipTaskbarWindow = 0;
};

}  // namespace

WindowSystem *makeX11WindowSystem() { return new X11WindowSystem; }

// The window places itself, is dragged by its face and stays on top: on Wayland only XWayland lets a
// client do that.
bool PrepareWindowSystem()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty())
        qputenv("QT_QPA_PLATFORM", "xcb");
    else if (!chosen.startsWith("xcb")) {
        std::fprintf(stderr,
                     "kiro-clock: QT_QPA_PLATFORM=%s: placement, dragging and always-on-top may not "
                     "work on this platform\n",
                     chosen.constData());
        return true;
    }
    // The face is tiny: a plain image upload costs nothing, while a shared-memory one makes the X
    // server send a completion event that wakes us once more for every repaint.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    int screen = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screen);
    const bool reachable = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    if (!reachable) {
        const char *display = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "kiro-clock: cannot reach an X display (DISPLAY=%s); start it from a desktop "
                     "session, or set DISPLAY\n",
                     display && *display ? display : "not set");
    }
    return reachable;
}

}  // namespace platform
