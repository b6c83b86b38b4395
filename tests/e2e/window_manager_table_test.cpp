// The place over starts and drags under window managers that frame the window, offset it or leave it
// bare, each started in place of the session's openbox and replaced by it again at the end.
#include "e2e/e2e_checks.h"
#include "support/private_bus.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <iostream>

using namespace e2e;

namespace {

std::string Text(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

struct Manager {
    const char *name;
    const char *program;
    QStringList arguments;     // %d is replaced by a private folder for its files
    bool readsXfconf = false;  // takes its settings from the xfconf daemon, on a session bus
    bool replaces = true;      // takes over from a running window manager; if not, openbox goes first
    const char *ignoresAbove = nullptr;  // why it never puts a window above the others, as measured
};

const char *const kXfconfDaemon = "/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd";

void PrintTo(const Manager &m, std::ostream *os) { *os << m.name; }

QString CheckWindowOf(const QStringList &where)
{
    const CommandResult r = Run("xprop", where + QStringList{"_NET_SUPPORTING_WM_CHECK"}, 3000);
    const QString text = QString::fromUtf8(r.out);
    return r.ok() && text.contains('#') ? text.section('#', 1).trimmed() : QString();
}

// The check window of the window manager that runs, or empty.
QString RunningManager()
{
    const QString check = CheckWindowOf({"-root"});
    return !check.isEmpty() && CheckWindowOf({"-id", check}) == check ? check : QString();
}

// Starts `program` in place of the running window manager; true once it has taken over.
bool Replace(const QString &program, const QStringList &arguments, const QString &home,
             const QString &bus = "disabled:", qint64 *pid = nullptr)
{
    const QString before = RunningManager();
    QProcess wm;
    wm.setProgram(program);
    wm.setArguments(arguments);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus);  // none may start a bus of its own either
    env.insert("FVWM_USERDIR", home);
    wm.setProcessEnvironment(env);
    wm.setStandardOutputFile(QProcess::nullDevice());
    wm.setStandardErrorFile(QProcess::nullDevice());
    if (!wm.startDetached(pid))
        return false;
    const bool took = WaitUntil(
        [&] {
            const QString now = RunningManager();
            return !now.isEmpty() && now != before;
        },
        10000, 50);
    QThread::msleep(500);  // its start-up (fvwm3's modules, xfwm4's compositor) settles
    return took;
}

// Whether the running window manager lists `atom` in _NET_SUPPORTED.
bool Supports(const QString &atom)
{
    const CommandResult r = Run("xprop", {"-root", "_NET_SUPPORTED"}, 3000);
    return QString::fromUtf8(r.out).split(QRegularExpression("[ ,\\n]"), Qt::SkipEmptyParts).contains(atom);
}

// The window manager's own close, as a pager or a script asks for it.
bool CloseByRequest(RunningProgram &clock)
{
    return e2e::Run("wmctrl", {"-i", "-c", clock.window()}, 3000).ok() && clock.waitForExit(3000) == 0;
}

// A move the window manager makes on request, as a tiling command or a pager does.
bool MoveByWindowManager(const RunningProgram &clock, QPoint to)
{
    return e2e::Run("wmctrl",
                    {"-i", "-r", clock.window(), "-e", QString("0,%1,%2,-1,-1").arg(to.x()).arg(to.y())},
                    3000)
        .ok();
}

class UnderWindowManager : public E2ETest, public ::testing::WithParamInterface<Manager> {
protected:
    QTemporaryDir home;
    std::unique_ptr<PrivateBus> bus;
    QProcess xfconf;
    qint64 pid = 0;

    void SetUp() override
    {
        E2ETest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const Manager &m = GetParam();
        if (QStandardPaths::findExecutable(m.program).isEmpty())
            GTEST_SKIP() << m.program << " is not installed (tools/debian-packages-test.txt lists it)";
        if (QStandardPaths::findExecutable("wmctrl").isEmpty())
            GTEST_SKIP() << "wmctrl is not installed (tools/debian-packages-test.txt lists it)";
        QFile config(home.filePath("i3.conf"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("font pango:monospace 8\n");
        config.close();
        QStringList arguments;
        for (const QString &a : m.arguments)
            arguments << QString(a).replace("%d", home.path());
        QString address = "disabled:";
        if (m.readsXfconf) {
            if (!QFileInfo(kXfconfDaemon).isExecutable())
                GTEST_SKIP() << kXfconfDaemon << " is not installed (package xfconf)";
            bus = std::make_unique<PrivateBus>();
            ASSERT_TRUE(bus->ok()) << bus->error().toStdString();
            address = bus->address();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("DBUS_SESSION_BUS_ADDRESS", address);
            env.insert("XDG_CONFIG_HOME", home.path());
            xfconf.setProcessEnvironment(env);
            xfconf.setStandardOutputFile(QProcess::nullDevice());
            xfconf.setStandardErrorFile(QProcess::nullDevice());
            xfconf.start(kXfconfDaemon, {});
            ASSERT_TRUE(xfconf.waitForStarted(5000));
            QThread::msleep(300);  // it owns its name on the bus by then
        }
        if (!m.replaces) {
            e2e::Run("openbox", {"--exit"}, 3000);
            ASSERT_TRUE(WaitUntil([] { return RunningManager().isEmpty(); }, 5000, 50))
                << "openbox did not exit";
        }
        ASSERT_TRUE(Replace(m.program, arguments, home.path(), address, &pid))
            << m.name << " did not take over";
    }
    void TearDown() override
    {
        if (!GetParam().replaces && pid > 0) {
            ::kill(pid_t(pid), SIGTERM);
            WaitUntil([] { return RunningManager().isEmpty(); }, 5000, 50);
        }
        Replace("openbox", {"--replace"}, home.path());
        if (xfconf.state() != QProcess::NotRunning)
            StopProcess(xfconf);
    }

    // Starts, presses and releases on the face, ends with EXIT: where the window was.
    std::optional<QPoint> round()
    {
        const auto clock = folder.launch();
        if (clock->window().isEmpty())
            return std::nullopt;
        QThread::msleep(300);  // any move the window manager makes of a new window comes by then
        const QPoint place = PlaceOf(*clock);
        const QByteArray before = folder.iniBytes();
        clock->click(layout::BackgroundTopBand);
        WaitUntil([&] { return folder.iniBytes() != before; }, 2000);
        clock->click(LabelPoint(layout::LabelExit));
        clock->waitForExit(3000);
        return place;
    }
};

}  // namespace

TEST_P(UnderWindowManager, ThePlaceHoldsOverThreeStartsAndADragSavesWhereTheFrameWent)
{
    {
        QFile ini(folder.iniPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QString::fromUtf8("[位置]\nよこ=195\nたて=195\n").toUtf8());  // 13, 13
    }
    std::vector<QPoint> places;
    for (int i = 0; i < 3; ++i) {
        const auto place = round();
        ASSERT_TRUE(place) << "round " << i + 1 << ": no window";
        places.push_back(*place);
        std::cout << GetParam().name << " round " << i + 1 << ": window at " << Text(*place) << ", saved "
                  << Text(SavedTwips(folder).value_or(QPoint(-1, -1))) << " twips\n";
    }
    EXPECT_EQ(places[1], places[0]) << "crept " << Text(places[1] - places[0]) << " in a start";
    EXPECT_EQ(places[2], places[0]) << "crept " << Text(places[2] - places[0]) << " in two starts";
    EXPECT_EQ(SavedTwips(folder), QPoint(195, 195));

    // The first pixel of a drag takes hold; the window follows the other 50, 30.
    const auto clock = folder.launch();
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    QThread::msleep(300);
    const QPoint before = PlaceOf(*clock);
    ASSERT_TRUE(clock->drag(layout::BackgroundTopBand, {51, 31}, 1));
    EXPECT_TRUE(WaitUntil([&] { return SavedTwips(folder) == QPoint(945, 645); }, 2000))
        << "saved " << Text(SavedTwips(folder).value_or(QPoint(-1, -1))) << " twips; the window went from "
        << Text(before) << " to " << Text(PlaceOf(*clock));
}

// Another client unmaps the window; a second start brings it back with the states of its first map,
// kept off the task bar and the pager, and above when the switch says so.
TEST_P(UnderWindowManager, AWindowShownAgainKeepsItsStates)
{
    {
        QFile ini(folder.iniPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QString::fromUtf8("[ウインドウ]\n値=True\n").toUtf8());
    }
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    folder.setRuntimeDir(runtime.path());
    const auto clock = folder.launch();
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    // The three as the first start has them once the window manager has taken the window in (it may
    // drop one it does not know: awesome has no pager).
    const QStringList three{"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE"};
    const auto ofThree = [&] {
        QStringList held;
        for (const QString &state : three)
            if (clock->netWmState().contains(state))
                held << state;
        return held;
    };
    ASSERT_TRUE(WaitUntil([&] { return ofThree().contains("_NET_WM_STATE_SKIP_TASKBAR"); }, 3000))
        << "at the first start: " << clock->netWmState().join(' ').toStdString();
    QThread::msleep(300);
    const QStringList first = ofThree();
    std::cout << GetParam().name << " at the first start: " << first.join(' ').toStdString() << "\n";

    ASSERT_TRUE(e2e::Run("xdotool", {"windowunmap", "--sync", clock->window()}).ok());
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto i = InfoOf(clock->window());
            return i && !i->viewable;
        },
        3000));
    const auto again = folder.launch(Audio::Dummy, Expect::NoWindow);
    ASSERT_EQ(again->waitForExit(10000), std::optional<int>(0)) << again->log().toStdString();
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto i = InfoOf(clock->window());
            return i && i->viewable;
        },
        3000))
        << "the second start left it unmapped";
    QThread::msleep(300);  // the window manager has taken it in again by then
    EXPECT_EQ(ofThree(), first) << "shown again: " << clock->netWmState().join(' ').toStdString();
    EXPECT_FALSE(clock->netWmState().contains("_NET_WM_STATE_HIDDEN"))
        << clock->netWmState().join(' ').toStdString();
}

// Minimised by another client, the window is shown again by a second start, with no HIDDEN state
// left on it.
TEST_P(UnderWindowManager, AMinimisedWindowShownAgainIsNotMarkedHidden)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    folder.setRuntimeDir(runtime.path());
    const auto clock = folder.launch();
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    QThread::msleep(300);
    ASSERT_TRUE(e2e::Run("xdotool", {"windowminimize", "--sync", clock->window()}, 5000).ok());
    QThread::msleep(500);
    std::cout << GetParam().name << " minimised: " << clock->netWmState().join(' ').toStdString() << "\n";
    const auto again = folder.launch(Audio::Dummy, Expect::NoWindow);
    ASSERT_EQ(again->waitForExit(10000), std::optional<int>(0)) << again->log().toStdString();
    EXPECT_TRUE(WaitUntil(
        [&] {
            const auto i = InfoOf(clock->window());
            return i && i->viewable;
        },
        3000))
        << "not shown again";
    EXPECT_TRUE(WaitUntil([&] { return !clock->netWmState().contains("_NET_WM_STATE_HIDDEN"); }, 3000))
        << clock->netWmState().join(' ').toStdString();
}

// Each round starts, drags the window by 50, 30 and closes it through the window manager: the window
// follows the pointer from wherever the window manager put it, and the next start finds it there.
TEST_P(UnderWindowManager, EachDragMovesTheWindowByThePointersTravelAndNoMore)
{
    std::optional<QPoint> lastEnd;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        const auto clock = folder.launch();
        ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
        QThread::msleep(1200);  // past the start's wait for the window manager's answer
        const QPoint start = PlaceOf(*clock);
        if (lastEnd) {
            EXPECT_EQ(start, *lastEnd) << "the start did not find the place the drag left";
        }
        const QByteArray before = folder.iniBytes();
        ASSERT_TRUE(clock->drag(layout::BackgroundTopBand, {51, 31}, 1));
        EXPECT_TRUE(WaitUntil([&] { return folder.iniBytes() != before; }, 2000)) << "the drag was not saved";
        const QPoint end = PlaceOf(*clock);
        std::cout << GetParam().name << " round " << i << ": " << Text(start) << " -> " << Text(end)
                  << ", saved " << Text(SavedTwips(folder).value_or(QPoint(-1, -1))) << " twips\n";
        EXPECT_EQ(end - start, QPoint(50, 30)) << "went from " << Text(start) << " to " << Text(end);
        lastEnd = end;
        ASSERT_TRUE(CloseByRequest(*clock)) << "the window manager's close did not end it with status 0";
    }
}

// A move the window manager makes is kept: about 300 ms after it, the file holds the new place,
// and the next start shows the window there.
TEST_P(UnderWindowManager, AMoveByTheWindowManagerIsSavedAndFoundAtTheNextStart)
{
    QPoint moved;
    {
        const auto clock = folder.launch();
        ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
        QThread::msleep(1200);  // past the start's wait for the window manager's answer
        EXPECT_FALSE(QFile::exists(folder.iniPath())) << "the start saved a place of its own choosing";
        const QPoint from = PlaceOf(*clock);
        ASSERT_TRUE(MoveByWindowManager(*clock, {400, 300}));
        ASSERT_TRUE(WaitUntil([&] { return PlaceOf(*clock) != from; }, 3000))
            << "the window manager did not move it";
        QThread::msleep(100);
        moved = PlaceOf(*clock);
        EXPECT_TRUE(WaitUntil([&] { return SavedTwips(folder).has_value(); }, 2000))
            << "the move was not saved";
        ASSERT_TRUE(CloseByRequest(*clock));
    }
    const auto clock = folder.launch();
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    QThread::msleep(1200);
    EXPECT_EQ(PlaceOf(*clock), moved)
        << "saved " << Text(SavedTwips(folder).value_or(QPoint(-1, -1))) << " twips";
}

// The switch puts the window above the others and takes it out again, as the window manager sees it.
TEST_P(UnderWindowManager, TheSwitchSetsAndClearsAbove)
{
    const auto clock = folder.launch();
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    if (GetParam().ignoresAbove)
        GTEST_SKIP() << GetParam().ignoresAbove;
    if (!Supports("_NET_WM_STATE_ABOVE"))
        GTEST_SKIP() << GetParam().name << " does not list _NET_WM_STATE_ABOVE in _NET_SUPPORTED";
    const auto above = [&] { return clock->netWmState().contains("_NET_WM_STATE_ABOVE"); };
    EXPECT_FALSE(above());
    ASSERT_TRUE(clock->click(LabelPoint(layout::LabelTop)));
    EXPECT_TRUE(WaitUntil(above, 3000))
        << "not above after the click: " << clock->netWmState().join(' ').toStdString();
    ASSERT_TRUE(clock->click(LabelPoint(layout::LabelTop)));
    EXPECT_TRUE(WaitUntil([&] { return !above(); }, 3000)) << "still above after the second click";
}

INSTANTIATE_TEST_SUITE_P(
    Managers, UnderWindowManager,
    ::testing::Values(Manager{"openbox", "openbox", {"--replace"}},
                      // its own default configuration: a frame round every window, frameless or not
                      Manager{"fvwm3",
                              "fvwm3",
                              {"--replace"},
                              false,
                              true,
                              "fvwm3's default configuration ignores _NET_WM_STATE_ABOVE, asked by the "
                              "clock before the map or by wmctrl -b add,above later"},
                      // a floating window, put a border's width from where it asked
                      Manager{"i3", "i3", {"--replace", "-c", "%d/i3.conf"}},
                      // a compositing manager
                      Manager{"xfwm4", "xfwm4", {"--replace"}, true},
                      // a task bar of its own, which shows a button for any window not kept off it
                      Manager{"icewm", "icewm", {"--replace"}},
                      // a bar at the top; new windows float in its default layout
                      Manager{"awesome", "awesome", {}, false, false}),
    [](const auto &row) { return std::string(row.param.name); });
