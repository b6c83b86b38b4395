#include "platform/activation.h"
#include "platform/display_loss.h"
#include "platform/platform.h"
#include "platform/session_bus.h"
#include "platform/translations.h"
#include "platform/x11_helpers.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <xcb/xcb.h>

namespace platform {
namespace {

using x11::Atom;

// Qt sees the DestroyNotify of its window and goes on as if nothing had happened. The window is
// compared by its current id: a native window Qt itself replaced has another one by then.
class DestroyWatch final : public QAbstractNativeEventFilter {
public:
    DestroyWatch(QWidget *watched, std::function<void()> handler) : window(watched), then(std::move(handler))
    {
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" || !window || !window->internalWinId())
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY)
            return false;
        const auto *destroyed = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
        if (destroyed->window == xcb_window_t(window->internalWinId()))
            then();
        return false;
    }

private:
    QPointer<QWidget> window;
    std::function<void()> then;
};

// Whether another client has unmapped the window (xdotool windowunmap, a window manager's
// minimise): Qt still takes it for shown then, so only a map of our own brings it back.
class MapWatch final : public QAbstractNativeEventFilter {
public:
    explicit MapWatch(QWidget *watched) : window(watched) {}

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" || !window || !window->internalWinId())
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const uint8_t type = event->response_type & ~0x80;
        const auto ours = xcb_window_t(window->internalWinId());
        if (type == XCB_UNMAP_NOTIFY &&
            reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->window == ours)
            unmapped = window->isVisible();
        else if (type == XCB_MAP_NOTIFY &&
                 reinterpret_cast<const xcb_map_notify_event_t *>(event)->window == ours)
            unmapped = false;
        return false;
    }

    bool unmappedFromOutside() const { return unmapped && window && window->isVisible(); }

private:
    QPointer<QWidget> window;
    bool unmapped = false;
};

// The window manager's frame round `window`: its ancestor just below the root, or the window itself
// when nothing is in between.
xcb_window_t OutermostWindow(xcb_connection_t *c, xcb_window_t window)
{
    xcb_window_t outer = window;
    for (int depth = 0; depth < 16; ++depth) {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, outer), nullptr);
        if (!tree)
            break;
        const xcb_window_t parent = tree->parent, root = tree->root;
        std::free(tree);
        if (parent == XCB_WINDOW_NONE || parent == root)
            break;
        outer = parent;
    }
    return outer;
}

// Mapped, and by a window manager when one runs: before that, a place is only the one asked for.
bool Viewable(QWidget *window)
{
    xcb_connection_t *c = x11::Connection();
    xcb_get_window_attributes_reply_t *attributes =
        c ? xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(window->winId())),
                                            nullptr)
          : nullptr;
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return viewable;
}

bool WithinAPixel(QPoint a, QPoint b) { return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1; }

class X11WindowSystem final : public WindowSystem {
public:
    // Qt never asks for these itself; set before the map, Qt keeps them when it maps. Once for each
    // native window: a change of window flags may have made a new one.
    void skipTaskbar(QWidget *window) override
    {
        xcb_connection_t *c = x11::Connection();
        if (!c || skipTaskbarWindow == window->winId())
            return;
        skipTaskbarWindow = window->winId();
        const xcb_atom_t states[] = {Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                     Atom(c, "_NET_WM_STATE_SKIP_PAGER")};
        xcb_change_property(c, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), Atom(c, "_NET_WM_STATE"),
                            XCB_ATOM_ATOM, 32, 2, states);
        xcb_flush(c);
    }

    // Asked of the X server: QWidget::pos() is often stale under a window manager. The frame's own
    // place, since its parent is the root; its inside would add the frame's width to every save.
    std::optional<QPoint> placeOnScreen(QWidget *window) override
    {
        xcb_connection_t *c = x11::Connection();
        if (!c || !window->windowHandle())
            return std::nullopt;
        const xcb_window_t frame = OutermostWindow(c, xcb_window_t(window->winId()));
        xcb_get_geometry_reply_t *reply = xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr);
        if (!reply)
            return std::nullopt;
        const QPoint place(reply->x, reply->y);
        std::free(reply);
        return place;
    }

    // Polled rather than read from configure events: those come for every step of a drag, and the
    // window manager may send the one for a step after we asked for the next. A window shown
    // elsewhere is asked once more: i3 puts a new window a frame's width off the place it asked
    // for, yet moves it to the very place on a later request.
    void confirmPlace(QWidget *window, QPoint asked, int waitMs, std::function<void(bool)> then) override
    {
        auto *poll = new QTimer;
        QElapsedTimer waited;
        waited.start();
        QObject::connect(poll, &QTimer::timeout, poll,
                         [this, poll, waited, waitMs, asked, askedAgain = false,
                          target = QPointer<QWidget>(window), then = std::move(then)]() mutable {
                             const std::optional<QPoint> place =
                                 target && Viewable(target) ? placeOnScreen(target) : std::optional<QPoint>();
                             const bool there = place && WithinAPixel(*place, asked);
                             if (place && !there && !askedAgain && target->windowHandle()) {
                                 askedAgain = true;
                                 target->windowHandle()->setFramePosition(asked /
                                                                          target->devicePixelRatioF());
                             }
                             if (!there && target && waited.elapsed() < waitMs)
                                 return;
                             poll->stop();
                             poll->deleteLater();
                             then(there);
                         });
        poll->start(kConfirmPollMs);
    }

    QList<QRect> screenAreas() override
    {
        QList<QRect> rects;
        for (const QScreen *screen : QGuiApplication::screens())
            rects.append(screen->geometry());
        return rects;
    }

    // Queued: while a screen goes, Qt still lists it.
    void whenScreensChange(std::function<void()> then) override
    {
        if (!qApp)
            return;
        auto changed = std::make_shared<std::function<void()>>(std::move(then));
        auto watch = [changed](QScreen *screen) {
            QObject::connect(
                screen, &QScreen::geometryChanged, qApp, [changed] { (*changed)(); }, Qt::QueuedConnection);
        };
        for (QScreen *screen : QGuiApplication::screens())
            watch(screen);
        QObject::connect(
            qApp, &QGuiApplication::screenAdded, qApp,
            [changed, watch](QScreen *screen) {
                watch(screen);
                (*changed)();
            },
            Qt::QueuedConnection);
        QObject::connect(
            qApp, &QGuiApplication::screenRemoved, qApp, [changed] { (*changed)(); }, Qt::QueuedConnection);
    }

    void flush() override
    {
        if (xcb_connection_t *c = x11::Connection())
            xcb_flush(c);
    }

    void activate(QWidget *window) override
    {
        if (!mapWatch && qApp) {
            mapWatch = new MapWatch(window);  // never removed: the window lives as long as the program
            qApp->installNativeEventFilter(mapWatch);
        }
        if (window->isHidden() || (window->windowState() & Qt::WindowMinimized)) {
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->show();
        } else if (mapWatch && mapWatch->unmappedFromOutside()) {
            mapAgain(window);
        }
        ActivateWindow(window);
        ClearStaleHidden(window);
    }

    // Never removed: the window lives as long as the program.
    void whenDestroyedFromOutside(QWidget *window, std::function<void()> then) override
    {
        if (qApp)
            qApp->installNativeEventFilter(new DestroyWatch(window, std::move(then)));
    }

    // One putImage request on the toolkit's own connection, so it stays in order with its drawing.
    // The toolkit flushes its connection before its event loop waits, which is soon enough for a
    // put from a handler; flush() is for a handler that keeps the loop waiting after it.
    bool putImage(QWidget *window, QPoint devicePlace, const QImage &pixels) override
    {
        xcb_connection_t *c = x11::Connection();
        if (!c || !window->windowHandle() || pixels.format() != QImage::Format_RGB32 ||
            pixels.bytesPerLine() != pixels.width() * 4)
            return false;
        const auto target = xcb_window_t(window->winId());
        const uint8_t depth = rgb32Depth(c, target);
        const uint32_t bytes = uint32_t(pixels.sizeInBytes());
        if (maxRequestBytes == 0)
            maxRequestBytes = uint64_t(xcb_get_maximum_request_length(c)) * 4;
        if (depth == 0 || bytes + sizeof(xcb_put_image_request_t) > maxRequestBytes)
            return false;
        if (gcWindow != target) {
            if (gc)
                xcb_free_gc(c, gc);
            gc = xcb_generate_id(c);
            const uint32_t noExposures = 0;
            xcb_create_gc(c, gc, target, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
            gcWindow = target;
        }
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, target, gc, uint16_t(pixels.width()),
                      uint16_t(pixels.height()), int16_t(devicePlace.x()), int16_t(devicePlace.y()), 0, depth,
                      bytes, pixels.constBits());
        return true;
    }

    // A mapped window's state belongs to the window manager: ask it with a client message to the root.
    void demandAttention(QWidget *window, bool on) override
    {
        xcb_connection_t *c = x11::Connection();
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
    // fvwm3 (its default configuration) marks a window it is asked to minimise HIDDEN yet leaves it
    // mapped in the normal state, and no request takes the mark off again. Shown and normal by the
    // window manager's own word (WM_STATE), the window is not hidden: the stale mark goes.
    static void ClearStaleHidden(QWidget *window)
    {
        xcb_connection_t *c = x11::Connection();
        if (!c || !Viewable(window))
            return;
        const auto native = xcb_window_t(window->winId());
        const xcb_atom_t wmState = Atom(c, "WM_STATE");
        xcb_get_property_reply_t *normal =
            xcb_get_property_reply(c, xcb_get_property(c, 0, native, wmState, wmState, 0, 1), nullptr);
        constexpr uint32_t kNormalState = 1;
        const bool isNormal = normal && normal->format == 32 && xcb_get_property_value_length(normal) >= 4 &&
                              *static_cast<const uint32_t *>(xcb_get_property_value(normal)) == kNormalState;
        std::free(normal);
        if (!isNormal)
            return;
        const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
        const xcb_atom_t hidden = Atom(c, "_NET_WM_STATE_HIDDEN");
        xcb_get_property_reply_t *states =
            xcb_get_property_reply(c, xcb_get_property(c, 0, native, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
        QList<xcb_atom_t> kept;
        bool wasHidden = false;
        if (states && states->format == 32) {
            const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(states));
            for (int i = 0; i < xcb_get_property_value_length(states) / 4; ++i) {
                if (values[i] == hidden)
                    wasHidden = true;
                else
                    kept.append(values[i]);
            }
        }
        std::free(states);
        if (!wasHidden)
            return;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, native, state, XCB_ATOM_ATOM, 32, uint32_t(kept.size()),
                            kept.constData());
        xcb_flush(c);
    }

    // A window unmapped by another client is withdrawn: the window manager dropped its states and
    // reads them afresh from the property when the window is mapped, so they go there first, as
    // at the first map.
    static void mapAgain(QWidget *window)
    {
        xcb_connection_t *c = x11::Connection();
        if (!c)
            return;
        const auto native = xcb_window_t(window->winId());
        QList<xcb_atom_t> states{Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), Atom(c, "_NET_WM_STATE_SKIP_PAGER")};
        if (window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint))
            states << Atom(c, "_NET_WM_STATE_ABOVE") << Atom(c, "_NET_WM_STATE_STAYS_ON_TOP");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, native, Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                            uint32_t(states.size()), states.constData());
        xcb_map_window(c, native);  // a window manager takes it in again
        xcb_flush(c);
    }

    // The window's depth when its pixels are laid out as QImage::Format_RGB32 is in memory (true
    // colour, 8 bits each of red, green and blue in that order, 32 bits a pixel, our byte order);
    // 0 otherwise. Asked of the server once per native window.
    uint8_t rgb32Depth(xcb_connection_t *c, xcb_window_t w)
    {
        const auto known = depths.constFind(w);
        if (known != depths.cend())
            return *known;
        uint8_t depth = 0;
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        if (attributes) {
            depth = depthOfRgb32Visual(c, attributes->visual);
            std::free(attributes);
        }
        depths.insert(w, depth);
        return depth;
    }

    static uint8_t depthOfRgb32Visual(xcb_connection_t *c, xcb_visualid_t visual)
    {
        const xcb_setup_t *setup = xcb_get_setup(c);
        const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
        if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian)
            return 0;
        for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens))
            for (auto d = xcb_screen_allowed_depths_iterator(screens.data); d.rem; xcb_depth_next(&d))
                for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                    if (v.data->visual_id == visual)
                        return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                                       v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 &&
                                       v.data->blue_mask == 0xff && bitsPerPixel(setup, d.data->depth) == 32
                                   ? d.data->depth
                                   : 0;
        return 0;
    }

    static int bitsPerPixel(const xcb_setup_t *setup, uint8_t depth)
    {
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
            if (f.data->depth == depth)
                return f.data->bits_per_pixel;
        return 0;
    }

    static constexpr int kConfirmPollMs = 5;
    WId skipTaskbarWindow = 0;
    MapWatch *mapWatch = nullptr;
    QHash<xcb_window_t, uint8_t> depths;
    xcb_gcontext_t gc = 0;
    xcb_window_t gcWindow = 0;
    uint64_t maxRequestBytes = 0;  // of the toolkit's one connection, asked once
};

}  // namespace

template <> WindowSystem *makeReal<WindowSystem>() { return new X11WindowSystem; }

namespace {

// The window places itself, is dragged by its face and stays on top: on Wayland only XWayland lets a
// client do that. False for another platform, chosen by the user.
bool ChooseX11()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty())
        qputenv("QT_QPA_PLATFORM", "xcb");
    else if (!chosen.startsWith("xcb")) {
        std::fprintf(stderr, "%s\n",
                     Translate("Display", "kiro-clock: QT_QPA_PLATFORM=%1: placement, dragging and "
                                          "always-on-top may not work on this platform")
                         .arg(QString::fromLocal8Bit(chosen))
                         .toUtf8()
                         .constData());
        return false;
    }
    // The face is tiny: a plain image upload costs nothing, while a shared-memory one makes the X
    // server send a completion event that wakes us once more for every repaint.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    RememberLaunchTime();
    // Qt's own event dispatcher costs about a sixth less per wakeup than the GLib one; QT_NO_GLIB=
    // (set, empty) brings GLib back.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    return true;
}

bool DisplayReachable()
{
    // libxcb writes to its socket without MSG_NOSIGNAL: a display gone mid-request would end the
    // process by SIGPIPE, before Qt or we could say a word.
    std::signal(SIGPIPE, SIG_IGN);
    int screen = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screen);
    const bool reachable = xcb_connection_has_error(c) == 0;
    if (reachable)
        WatchForALostDisplay(c);
    else {
        xcb_disconnect(c);
        PrintDisplayUnreachable();
    }
    return reachable;
}

}  // namespace

// The environment is settled before the bus is asked, off this thread, while the display is: a
// silent bus costs the start its allowance at most.
bool PrepareWindowSystem()
{
    ChooseSessionBus();
    const bool x11 = ChooseX11();
    ProbeSessionBus();
    const bool reachable = !x11 || DisplayReachable();
    DropSilentSessionBus();
    return reachable;
}

}  // namespace platform
