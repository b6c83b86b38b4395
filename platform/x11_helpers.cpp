#include "platform/x11_helpers.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include <QtGui/qguiapplication_platform.h>

namespace platform::x11 {

// Kept once found: the application has one connection for its whole life, and the lookup costs
// as much as a slot's upload.
xcb_connection_t *Connection()
{
    static xcb_connection_t *connection = nullptr;
    if (!connection && qApp)
        if (auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
            connection = x11->connection();
    return connection;
}

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_window_t NativeWindow(QWidget *widget)
{
    return widget->windowHandle() ? xcb_window_t(widget->winId()) : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_window_t RootOf(xcb_connection_t *c, xcb_window_t window)
{
    xcb_get_geometry_reply_t *reply = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    const xcb_window_t root = reply ? reply->root : xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::free(reply);
    return root;
}

namespace {

// The window a _NET_SUPPORTING_WM_CHECK property names, or none.
xcb_window_t CheckWindowNamedBy(xcb_connection_t *c, xcb_window_t window, xcb_atom_t check)
{
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t named = XCB_WINDOW_NONE;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        named = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
    std::free(reply);
    return named;
}

}  // namespace

// The root names a check window and the check window names itself: a property left over by a
// window manager that has gone names a window that no longer exists.
bool WindowManagerRuns(xcb_connection_t *c, xcb_window_t root)
{
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_window_t named = CheckWindowNamedBy(c, root, check);
    return named != XCB_WINDOW_NONE && CheckWindowNamedBy(c, named, check) == named;
}

}  // namespace platform::x11
