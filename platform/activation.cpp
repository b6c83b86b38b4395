#include "platform/activation.h"

#include "platform/x11_helpers.h"

#include <QEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <optional>

namespace platform {
namespace {

std::optional<xcb_timestamp_t> launchTime;

// A time on the server's clock: a property change on a window of our own, on a connection of our
// own, since Qt's reader takes every event of the application's connection.
xcb_timestamp_t ServerTime()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    if (xcb_connection_has_error(c) == 0) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const xcb_window_t window = xcb_generate_id(c);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(c);
        while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
            const bool changed = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
            if (changed)
                time = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
            std::free(event);
            if (changed)
                break;
        }
    }
    xcb_disconnect(c);
    return time;
}

// The user's launch for the first activation, a fresh time for each later one: those answer a
// second start, which the user has just made.
xcb_timestamp_t RequestTime()
{
    if (launchTime) {
        const xcb_timestamp_t time = *launchTime;
        launchTime.reset();
        return time;
    }
    return ServerTime();
}

// As an application asking for itself (source 1), with the time of the user's request, so that a
// window manager that guards the focus can judge it.
void AskWindowManager(xcb_connection_t *c, xcb_window_t window, xcb_window_t root)
{
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = x11::Atom(c, "_NET_ACTIVE_WINDOW");
    request.data.data32[0] = 1;
    request.data.data32[1] = RequestTime();
    request.data.data32[2] = XCB_WINDOW_NONE;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&request));
}

void RaiseAndFocus(QWidget *widget)
{
    xcb_connection_t *c = x11::Connection();
    const xcb_window_t window = x11::NativeWindow(widget);
    if (!c || window == XCB_WINDOW_NONE)
        return;
    const xcb_window_t root = x11::RootOf(c, window);
    if (x11::WindowManagerRuns(c, root)) {
        AskWindowManager(c, window, root);
    } else {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    }
    xcb_flush(c);
}

// A window manager acts only on windows it manages, and it manages ours by the time the server
// first exposes it.
class ActivateWhenExposed final : public QObject {
public:
    ActivateWhenExposed(QWidget *target, QWindow *window) : QObject(window), widget(target)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            if (widget)
                RaiseAndFocus(widget);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> widget;
};

}  // namespace

void RememberLaunchTime()
{
    static const QRegularExpression time("_TIME(\\d+)$");
    const auto match = time.match(qEnvironmentVariable("DESKTOP_STARTUP_ID"));
    bool ok = false;
    const xcb_timestamp_t value = match.hasMatch() ? match.captured(1).toUInt(&ok) : 0;
    if (ok && value != XCB_CURRENT_TIME)
        launchTime = value;
}

void ActivateWindow(QWidget *widget)
{
    QWindow *window = widget->windowHandle();
    if (!window)
        return;
    if (window->isExposed())
        RaiseAndFocus(widget);
    else
        new ActivateWhenExposed(widget, window);
}

}  // namespace platform
