#include "platform/platform.h"
#include "platform/x11_helpers.h"

#include <QList>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

namespace platform {
namespace {

// Qt asks for a change of a shown window's band with a message to the window manager, which then
// rewrites the window's _NET_WM_STATE. With no window manager running nobody does, and a window
// manager that starts later reads the old state from the property and keeps the window in the old
// band. So where none runs, the property is rewritten here.
void WriteBandWithoutWindowManager(QWidget *window, bool topmost)
{
    xcb_connection_t *c = x11::Connection();
    const xcb_window_t native = x11::NativeWindow(window);
    if (!c || native == XCB_WINDOW_NONE || x11::WindowManagerRuns(c, x11::RootOf(c, native)))
        return;
    const xcb_atom_t state = x11::Atom(c, "_NET_WM_STATE");
    const xcb_atom_t above = x11::Atom(c, "_NET_WM_STATE_ABOVE");
    const xcb_atom_t staysOnTop = x11::Atom(c, "_NET_WM_STATE_STAYS_ON_TOP");
    QList<xcb_atom_t> atoms;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, native, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply && reply->format == 32) {
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            if (values[i] != above && values[i] != staysOnTop)
                atoms.append(values[i]);
    }
    std::free(reply);
    if (topmost)
        atoms.append(above);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, native, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                        atoms.constData());
    xcb_flush(c);
}

// Before the first show the widget's own flag is the way: nothing is mapped yet, and Qt maps the
// window with _NET_WM_STATE_ABOVE. Once shown, the flag goes on the QWindow, which keeps the same
// native window (QWidget::setWindowFlag would re-create it: flicker, lost hints) and has Qt ask
// the window manager for the change.
class X11TopmostBand final : public TopmostBand {
public:
    bool setTopmost(QWidget *window, bool topmost) override
    {
        if (!window->isVisible()) {
            window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
            window->show();
            return true;
        }
        QWindow *handle = window->windowHandle();
        if (!handle)
            return false;
        handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
        WriteBandWithoutWindowManager(window, topmost);
        window->show();
        return true;
    }
};

}  // namespace

template <> TopmostBand *makeReal<TopmostBand>() { return new X11TopmostBand; }

}  // namespace platform
