// The place over starts and drags under window managers that frame the window, offset it or leave it
// bare, each started in place of the session's openbox and replaced by it again at the end.
#include "e2e/e2e_checks.h"
#include "support/private_bus.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <iostream>

using namespace e2e;

namespace {

std::string Text(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

struct Manager {
    const char *name;
    const char *program;
    QStringList arguments;     // %d is replaced by a private folder for its files
    bool readsXfconf = false;  // takes its settings from the xfconf daemon, on a session bus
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
             const QString &bus = "disabled:")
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
    if (!wm.startDetached())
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

class UnderWindowManager : public E2ETest, public ::testing::WithParamInterface<Manager> {
protected:
    QTemporaryDir home;
    std::unique_ptr<PrivateBus> bus;
    QProcess xfconf;

    void SetUp() override
    {
        E2ETest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const Manager &m = GetParam();
        if (QStandardPaths::findExecutable(m.program).isEmpty())
            GTEST_SKIP() << m.program << " is not installed (tools/debian-packages-test.txt lists it)";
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
        ASSERT_TRUE(Replace(m.program, arguments, home.path(), address)) << m.name << " did not take over";
    }
    void TearDown() override
    {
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

INSTANTIATE_TEST_SUITE_P(
    Managers, UnderWindowManager,
    ::testing::Values(Manager{"openbox", "openbox", {"--replace"}},
                      // its own default configuration: a frame round every window, frameless or not
                      Manager{"fvwm3", "fvwm3", {"--replace"}},
                      // a floating window, put a border's width from where it asked
                      Manager{"i3", "i3", {"--replace", "-c", "%d/i3.conf"}},
                      // a compositing manager
                      Manager{"xfwm4", "xfwm4", {"--replace"}, true}),
    [](const auto &row) { return std::string(row.param.name); });
