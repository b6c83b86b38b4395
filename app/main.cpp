// Start-up: prepare the window system, then Main, then the event loop.
#include "main_window/form1.h"
#include "settings/module2.h"

#include "platform/platform.h"

#include <QApplication>

namespace {

void Main()
{
    LoadSettings();
    Form1::Instance().show();
}

}  // namespace

int main(int argc, char **argv)
{
    if (!platform::PrepareWindowSystem())
        return 1;
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication app(argc, argv);
    Main();
    return app.exec();
}
