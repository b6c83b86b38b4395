// Start-up: prepare the window system, hand over to a clock already running on the same settings
// file, then Main, then the event loop.
#include "app/second_start.h"
#include "ui/clock_window.h"
#include "ui/window_settings.h"

#include "platform/fonts.h"
#include "platform/platform.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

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

void Main()
{
    LoadSettings();
    ClockWindow::instance().show();
    platform::windowSystem().activate(&ClockWindow::instance());
}

}  // namespace

int main(int argc, char **argv)
{
    if (AnswerHelpOrVersion(argc, argv))
        return 0;
    platform::StartFontSetUp();
    if (!platform::PrepareWindowSystem())
        return 1;
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication app(argc, argv);
    if (const std::optional<int> status = HandOverToRunningClock())
        return *status;
    Main();
    return app.exec();
}
