// Start-up: prepare the window system, hand over to a clock already running on the same settings
// file, then Main, then the event loop.
#include "app/second_start.h"
#include "main_window/form1.h"
#include "settings/module2.h"

#include "platform/platform.h"

#include <QApplication>

namespace {

void Main()
{
    LoadSettings();
    Form1::Instance().show();
    platform::windowSystem().Activate(&Form1::Instance());
}

}  // namespace

int main(int argc, char **argv)
{
    if (!platform::PrepareWindowSystem())
        return 1;
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication app(argc, argv);
    if (const std::optional<int> status = HandOverToRunningClock())
        return *status;
    Main();
    return app.exec();
}
