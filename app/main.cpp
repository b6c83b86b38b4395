// Start-up: choose the X11 platform, then Main, then the event loop.
#include "main_window/form1.h"
#include "settings/module2.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

constexpr char kHelp[] = "Usage: kiro-clock [--help | --version]\n"
                         "A small borderless desktop clock with a stopwatch and a countdown timer.\n"
                         "Click its labels and digits to work it; see kiro-clock(1).\n"
                         "  --help     show this text and exit\n"
                         "  --version  show the version and exit\n";

// --help and --version are the platform's convention, answered before anything else starts, so
// that they need no display. The clock has no other options: other arguments go to Qt, as ever.
bool AnswerHelpOrVersion(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kiro-clock %s\n", KIRO_VERSION);
            return true;
        }
    }
    return false;
}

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
    if (AnswerHelpOrVersion(argc, argv))
        return 0;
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
