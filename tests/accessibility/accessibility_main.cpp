// The accessibility tests need Qt's AT-SPI bridge switched on, as a desktop with a screen reader has
// it: a session bus of their own with the accessibility bus launcher on it, the X11 platform, and
// the bridge told to stay on. Without an X display they are skipped.
#include "support/private_bus.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

constexpr int kSkipped = 77;

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("SKIP: the accessibility tests need an X display (DISPLAY is not set)\n");
        return kSkipped;
    }
    PrivateBus bus;
    QProcess launcher;
    if (!bus.ok() || !bus.startAccessibilityBus(launcher)) {
        std::fprintf(stderr, "%s\n", qPrintable(bus.error()));
        return 1;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    qputenv("SDL_AUDIODRIVER", "dummy");

    int status = 1;
    {
        QApplication app(argc, argv);
        if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000)) {
            std::fprintf(stderr, "Qt's accessibility bridge did not come on\n");
        } else {
            ::testing::InitGoogleTest(&argc, argv);
            status = RUN_ALL_TESTS();
        }
    }
    StopProcess(launcher);
    return status;
}
