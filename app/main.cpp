// Start-up: prepare the window system, hand over to a clock already running on the same settings
// file, then the window with the model, its place and its notice, then the event loop.
#include "app/second_start.h"
#include "core/clock_model.h"
#include "profile/settings_files.h"
#include "ui/alarm_notice.h"
#include "ui/clock_window.h"
#include "ui/window_place.h"

#include "platform/fonts.h"
#include "platform/platform.h"
#include "platform/translations.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

namespace {

// The options stay as they are typed; the rest is in the user's language.
void PrintHelp()
{
    const QString text =
        platform::Translate("CommandLine", "Usage: kiro-clock [--help | --version]") + '\n' +
        platform::Translate("CommandLine",
                            "A small borderless desktop clock with a stopwatch and a countdown timer.") +
        '\n' +
        platform::Translate("CommandLine", "Click its labels and digits to work it; see kiro-clock(1).") +
        '\n' + "  --help     " + platform::Translate("CommandLine", "show this text and exit") + '\n' +
        "  --version  " + platform::Translate("CommandLine", "show the version and exit") + '\n';
    std::fputs(text.toUtf8().constData(), stdout);
}

// --help and --version are the platform's convention, answered before anything else starts, so
// that they need no display. The clock has no other options, and every other argument is ignored.
bool AnswerHelpOrVersion(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            PrintHelp();
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kiro-clock %s\n", KIRO_VERSION);
            return true;
        }
    }
    return false;
}

SettingsFiles::Program ThisProgram()
{
    return {platform::location().programFolder(), platform::location().programName(),
            platform::location().installFolder()};
}

}  // namespace

int main(int argc, char **argv)
{
    platform::UseChosenLanguage();
    if (AnswerHelpOrVersion(argc, argv))
        return 0;
    platform::WatchEndSignals();
    if (!platform::PrepareWindowSystem())
        return 1;
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    // Qt sees the program's name only: its own options (-geometry, -platform ...) would move or hide
    // the window behind the settings' back. Its environment variables still work.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    platform::UseChosenLanguage();
    const SettingsFiles files(ThisProgram());
    ClockWindow *shown = nullptr;
    if (const auto status = HandOverToRunningClock(files.pathForWriting(), [&shown] { return shown; }))
        return *status;
    // The program ends from inside the window's handlers, with none of these destroyed.
    ClockModel model;
    WindowPlace place(files);
    AlarmNotice notice;
    ClockWindow window(model, place, notice);
    shown = &window;
    window.show();
    platform::windowSystem().activate(&window);
    platform::EndSignalsLikeAClose();
    return app.exec();
}
