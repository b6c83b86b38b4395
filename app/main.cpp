// Start-up: choose the X11 platform, then Main, then the event loop.
#include "main_window/form1.h"
#include "settings/module2.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// The window places itself, is dragged by its face and stays on top: on Wayland only XWayland
// lets a client do that.
bool ChooseWindowSystem()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty())
        qputenv("QT_QPA_PLATFORM", "xcb");
    else if (!chosen.startsWith("xcb")) {
        std::fprintf(stderr, "kiro-clock: QT_QPA_PLATFORM=%s: placement, dragging and always-on-top may not "
                             "work on this platform\n", chosen.constData());
        return true;
    }
    int screen = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screen);
    const bool reachable = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    if (!reachable) {
        const char *display = std::getenv("DISPLAY");
        std::fprintf(stderr, "kiro-clock: cannot reach an X display (DISPLAY=%s); start it from a desktop "
                             "session, or set DISPLAY\n", display && *display ? display : "not set");
    }
    return reachable;
}

void Main()
{
    LoadSettings();
    Form1::Instance().show();
}

}  // namespace

int main(int argc, char **argv)
{
    if (!ChooseWindowSystem())
        return 1;
    // The face is tiny: a plain image upload costs nothing, while a shared-memory one makes the X
    // server send a completion event that wakes us once more for every repaint, 100 times a second
    // during a run.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication app(argc, argv);
    Main();
    return app.exec();
}
