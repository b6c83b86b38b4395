#pragma once
// Small xcb requests that several window-system layers of this folder make.
#include <xcb/xcb.h>

class QWidget;

namespace platform::x11 {

// The application's own connection, or null before the application object or off X11.
xcb_connection_t *Connection();
xcb_atom_t Atom(xcb_connection_t *c, const char *name);
// The native window of a widget whose window exists, or XCB_WINDOW_NONE.
xcb_window_t NativeWindow(QWidget *widget);
xcb_window_t RootOf(xcb_connection_t *c, xcb_window_t window);
// True when a window manager that follows the freedesktop hints manages the screen of `root`:
// only then do requests sent to the root window, such as a change of _NET_WM_STATE, take effect.
bool WindowManagerRuns(xcb_connection_t *c, xcb_window_t root);

}  // namespace platform::x11
