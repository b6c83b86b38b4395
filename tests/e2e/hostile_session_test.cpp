// Sessions that work against the clock: another client unmaps its window, and no session bus is named.
#include "e2e/e2e_checks.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

using namespace e2e;
using HostileSession = E2ETest;

namespace {

bool Viewable(const RunningProgram &clock)
{
    const auto info = InfoOf(clock.window());
    return info && info->viewable;
}

// dbus-daemon processes started on this display, as autolaunch starts them.
QSet<QString> BusDaemonsOfThisDisplay()
{
    QSet<QString> found;
    const QByteArray display = "DISPLAY=" + qgetenv("DISPLAY");
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile comm("/proc/" + pid + "/comm"), environ("/proc/" + pid + "/environ");
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "dbus-daemon")
            continue;
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(display))
            found.insert(pid);
    }
    return found;
}

}  // namespace

TEST_F(HostileSession, ASecondStartMapsAndRaisesAWindowAnotherClientUnmapped)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    folder.setRuntimeDir(runtime.path());
    const auto clock = folder.launch();
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    ASSERT_TRUE(e2e::Run("xdotool", {"windowunmap", "--sync", clock->window()}).ok());
    ASSERT_TRUE(WaitUntil([&] { return !Viewable(*clock); }, 3000)) << "still viewable after the unmap";

    const auto again = folder.launch(Audio::Dummy, Expect::NoWindow);
    EXPECT_EQ(again->waitForExit(10000), std::optional<int>(0)) << again->log().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return Viewable(*clock); }, 3000)) << "the second start left it unmapped";
    EXPECT_TRUE(
        WaitUntil([&] { return StackingOrder().value(StackingOrder().size() - 1) == clock->window(); }, 3000))
        << "not on top: " << StackingOrder().join(' ').toStdString();
}

// No address and no bus socket of the user's: the clock runs without a bus rather than have one
// started, which would outlive the X session.
TEST_F(HostileSession, WithNoSessionBusNamedNoBusIsStarted)
{
    const QSet<QString> before = BusDaemonsOfThisDisplay();
    {
        const auto clock = folder.launch();  // without DBUS_SESSION_BUS_ADDRESS; no bus in its runtime folder
        ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
        QThread::msleep(500);  // the accessibility bridge and autolaunch work in the background
        ASSERT_TRUE(clock->click(LabelPoint(layout::LabelExit)));
        EXPECT_EQ(clock->waitForExit(3000), std::optional<int>(0));
        EXPECT_TRUE(clock->log().trimmed().isEmpty()) << clock->log().toStdString();
    }
    const QSet<QString> started = BusDaemonsOfThisDisplay() - before;
    EXPECT_TRUE(started.isEmpty()) << "dbus-daemon started: "
                                   << QStringList(started.values()).join(' ').toStdString();
}
