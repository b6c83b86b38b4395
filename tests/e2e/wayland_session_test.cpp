// The clock in the Wayland sessions of GNOME and KDE, as an Xwayland client: each compositor runs
// headless with a private runtime folder and session bus, and the X tools of the tests talk to its
// Xwayland server for the length of the test.
#include "e2e/e2e_checks.h"
#include "support/private_bus.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <iostream>

using namespace e2e;

namespace {

std::string Text(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

struct Compositor {
    const char *name;
    const char *program;
    QStringList arguments;
    // Started through a copy of its own: a binary with file capabilities (kwin_wayland's
    // cap_sys_resource) cannot be run by an ordinary user in a container that forbids them.
    bool runsACopy;
    // Says which X display its Xwayland has: in its log (mutter), or only to a program it starts
    // (kwin_wayland), which writes it to a file.
    bool tellsItsChild;
};
void PrintTo(const Compositor &c, std::ostream *os) { *os << c.name; }

class UnderWaylandSession : public E2ETest, public ::testing::WithParamInterface<Compositor> {
protected:
    QTemporaryDir runtime;
    std::unique_ptr<PrivateBus> bus;
    QProcess compositor;
    QByteArray savedDisplay, savedAuthority;
    bool swapped = false;

    void SetUp() override
    {
        E2ETest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const Compositor &c = GetParam();
        QString program = QStandardPaths::findExecutable(c.program);
        if (program.isEmpty())
            GTEST_SKIP() << c.program << " is not installed (tools/debian-packages-test.txt lists it)";
        if (QStandardPaths::findExecutable("Xwayland").isEmpty())
            GTEST_SKIP() << "Xwayland is not installed (package xwayland)";
        ASSERT_TRUE(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (c.runsACopy) {
            const QString copy = runtime.filePath(c.program);
            ASSERT_TRUE(QFile::copy(program, copy));
            program = copy;
        }
        bus = std::make_unique<PrivateBus>();
        ASSERT_TRUE(bus->ok()) << bus->error().toStdString();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"})
            env.remove(name);
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus->address());
        compositor.setProcessEnvironment(env);
        compositor.setProcessChannelMode(QProcess::MergedChannels);
        compositor.setStandardOutputFile(runtime.filePath("log"));
        QStringList arguments = c.arguments;
        const QString told = runtime.filePath("display");
        if (c.tellsItsChild)
            arguments << QString("sh -c 'echo $DISPLAY > %1; exec sleep 600'").arg(told);
        compositor.start(program, arguments);
        ASSERT_TRUE(compositor.waitForStarted(5000));

        QString display;
        WaitUntil(
            [&] {
                display = c.tellsItsChild ? ReadText(told) : MutterDisplay();
                return !display.isEmpty() || compositor.state() == QProcess::NotRunning;
            },
            20000, 100);
        if (display.isEmpty())
            GTEST_SKIP() << c.name << " gave no Xwayland display within 20 s; it printed: "
                         << LastLines(ReadText(runtime.filePath("log"))).toStdString();
        useDisplay(display, XwaylandAuthority());
        if (!WaitUntil(
                [] {
                    return e2e::Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, 2000).out.contains('#');
                },
                10000, 100))
            GTEST_SKIP() << c.name << "'s Xwayland display " << display.toStdString()
                         << " has no window manager after 10 s";
        QThread::msleep(500);
    }

    void TearDown() override
    {
        if (swapped) {
            qputenv("DISPLAY", savedDisplay);
            if (savedAuthority.isEmpty())
                qunsetenv("XAUTHORITY");
            else
                qputenv("XAUTHORITY", savedAuthority);
        }
        if (compositor.state() != QProcess::NotRunning)
            StopProcess(compositor);
    }

private:
    static QString ReadText(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }
    static QString LastLines(const QString &log)
    {
        const QStringList lines = log.split('\n', Qt::SkipEmptyParts);
        return lines.mid(std::max<qsizetype>(0, lines.size() - 4)).join(" | ");
    }
    QString MutterDisplay() const
    {
        const auto m =
            QRegularExpression("Using public X11 display (:\\d+)").match(ReadText(runtime.filePath("log")));
        return m.hasMatch() ? m.captured(1) : QString();
    }
    // mutter gives its Xwayland an authority file in the runtime folder; kwin_wayland none.
    QString XwaylandAuthority() const
    {
        const QStringList found =
            QDir(runtime.path()).entryList({".mutter-Xwaylandauth.*"}, QDir::Files | QDir::Hidden);
        return found.isEmpty() ? QString() : runtime.filePath(found.first());
    }
    void useDisplay(const QString &display, const QString &authority)
    {
        savedDisplay = qgetenv("DISPLAY");
        savedAuthority = qgetenv("XAUTHORITY");
        swapped = true;
        qputenv("DISPLAY", display.toUtf8());
        if (!authority.isEmpty())
            qputenv("XAUTHORITY", authority.toUtf8());
    }
};

}  // namespace

TEST_P(UnderWaylandSession, StartsAtItsPlaceAndADragMovesAndSavesIt)
{
    {
        QFile ini(folder.iniPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QString::fromUtf8("[位置]\nよこ=195\nたて=195\n").toUtf8());  // 13, 13
    }
    const auto clock = folder.launch();
    ASSERT_FALSE(clock->window().isEmpty())
        << "no viewable 204 x 104 window appeared: " << clock->log().toStdString();
    QThread::msleep(1200);  // past the start's wait for the window manager's answer
    const QPoint start = PlaceOf(*clock);
    std::cout << GetParam().name << ": started at " << Text(start) << "\n";
    EXPECT_EQ(start, QPoint(13, 13));
    ASSERT_TRUE(clock->drag(layout::BackgroundTopBand, {51, 31}, 1));
    EXPECT_TRUE(WaitUntil([&] { return SavedTwips(folder) == QPoint(945, 645); }, 3000))
        << "saved " << Text(SavedTwips(folder).value_or(QPoint(-1, -1))) << " twips; the window went from "
        << Text(start) << " to " << Text(PlaceOf(*clock));
    EXPECT_EQ(PlaceOf(*clock), start + QPoint(50, 30));
}

TEST_P(UnderWaylandSession, TheSwitchPutsTheWindowAboveTheOthers)
{
    const auto clock = folder.launch();
    ASSERT_FALSE(clock->window().isEmpty())
        << "no viewable 204 x 104 window appeared: " << clock->log().toStdString();
    QThread::msleep(500);
    EXPECT_FALSE(clock->netWmState().contains("_NET_WM_STATE_ABOVE"));
    ASSERT_TRUE(clock->click(LabelPoint(layout::LabelTop)));
    EXPECT_TRUE(WaitUntil([&] { return clock->netWmState().contains("_NET_WM_STATE_ABOVE"); }, 3000))
        << clock->netWmState().join(' ').toStdString();
    EXPECT_EQ(folder.readIni().value(kWindow).value(kValue), "True");
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, UnderWaylandSession,
    ::testing::Values(
        Compositor{
            "GNOME", "mutter", {"--wayland", "--headless", "--virtual-monitor", "1280x800"}, false, false},
        Compositor{"KDE",
                   "kwin_wayland",
                   {"--virtual", "--xwayland", "--width", "1280", "--height", "800"},
                   true,
                   true}),
    [](const auto &row) { return std::string(row.param.name); });
