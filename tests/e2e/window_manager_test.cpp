// What the window manager does to the window: moves it on its own, and goes and comes back under it.
#include "e2e/e2e_checks.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

using namespace e2e;

namespace {

std::string Text(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

// The stored place in pixels (twips / 15), or none.
std::optional<QPoint> SavedPlace(const ProgramFolder &folder)
{
    // Read afresh on each call, so a test can poll this until a click's write shows up in the
    // file.
    const std::optional<QPoint> twips = SavedTwips(folder);
    if (!twips)
        return std::nullopt;
    // Rounds to the nearest pixel instead of cutting off: 6000 twips give 400, 6007 (400.47) still
    // give 400, and 6008 (400.53) give 401.
    return QPoint(qRound(twips->x() / 15.0), qRound(twips->y() / 15.0));
}

QString SavedTopmost(const ProgramFolder &folder) { return folder.readIni().value(kWindow).value(kValue); }

bool Topmost(const RunningProgram &clock) { return clock.netWmState().contains("_NET_WM_STATE_ABOVE"); }

// The window a _NET_SUPPORTING_WM_CHECK property names, or empty.
QString CheckWindowOf(const QString &window)
{
    // An empty id asks the root window, so the same function serves both steps of
    // RunningWindowManager.
    const QStringList where = window.isEmpty() ? QStringList{"-root"} : QStringList{"-id", window};
    const CommandResult r = Run("xprop", where + QStringList{"_NET_SUPPORTING_WM_CHECK"}, 3000);
    const QString text = QString::fromUtf8(r.out);
    // xprop prints the value as "window id # 0x1a00003", and what follows the '#' is the id. A
    // property that is not set prints no '#', so it ends up empty just as a failed command does.
    return r.ok() && text.contains('#') ? text.section('#', 1).trimmed() : QString();
}

// The check window of the window manager that runs, or empty when none does.
QString RunningWindowManager()
{
    const QString check = CheckWindowOf({});
    // A live window manager's check window carries the same property, naming itself. The root
    // property alone proves nothing, as it can outlast the manager that set it; the second look
    // then finds no such window and the result is empty.
    return !check.isEmpty() && CheckWindowOf(check) == check ? check : QString();
}

bool Manages(const QString &window)
{
    const CommandResult r = Run("xprop", {"-root", "_NET_CLIENT_LIST"}, 3000);
    // xprop lists ids in hexadecimal, while `window` is a decimal string as xdotool prints it.
    // Base 0 accepts the 0x prefix, so 0x1a00003 becomes "27262979" before the comparison. A
    // failed command leaves no ids to compare and the answer is false.
    for (const QString &id : QString::fromUtf8(r.out).section('#', 1).split(',', Qt::SkipEmptyParts))
        if (QString::number(id.trimmed().toULongLong(nullptr, 0)) == window)
            return true;
    return false;
}

bool StopWindowManager()
{
    // The exit code is not looked at: the poll below decides. It is also true at once when no
    // window manager was running.
    Run("openbox", {"--exit"}, 3000);
    return WaitUntil([] { return RunningWindowManager().isEmpty(); }, 5000, 50);
}

// A new window manager, in place of the one that runs if one does; true once it manages `window`.
bool StartWindowManager(const QString &window)
{
    // Kept so that the old manager, which may still answer while it is being replaced, is not
    // taken for the new one. It is empty when none runs, and then any manager that answers counts
    // as new.
    const QString before = RunningWindowManager();
    QProcess wm;
    wm.setProgram("openbox");
    wm.setArguments({"--replace"});
    wm.setStandardOutputFile(QProcess::nullDevice());
    wm.setStandardErrorFile(QProcess::nullDevice());
    // Detached, because the window manager has to outlive this function's QProcess, whose
    // destructor would kill a child it still owned.
    if (!wm.startDetached())
        return false;
    return WaitUntil(
        [&] {
            const QString now = RunningWindowManager();
            // An empty `window` leaves out the last condition, for a caller that has no window to
            // wait for.
            return !now.isEmpty() && now != before && (window.isEmpty() || Manages(window));
        },
        10000, 50);
}

// A request to the window manager to move the window, as a pager or a script makes it.
bool MoveByRequest(const RunningProgram &clock, QPoint to)
{
    // --sync makes xdotool wait for the window to move. If that never happens, Run's timeout ends
    // the wait and the result is false.
    return Run("xdotool",
               {"windowmove", "--sync", clock.window(), QString::number(to.x()), QString::number(to.y())})
        .ok();
}

// The window manager's own move: Alt held, the window dragged by its face in small steps.
bool MoveByAltDrag(const RunningProgram &clock, QPoint to)
{
    // Both ends of the drag are shifted by the same offset into the face, so the window's corner
    // travels exactly from its present place to `to`.
    const QPoint from = PlaceOf(clock) + layout::BackgroundTopBand;
    const QPoint end = to + layout::BackgroundTopBand;
    QStringList args{"mousemove",
                     "--sync",
                     QString::number(from.x()),
                     QString::number(from.y()),
                     "keydown",
                     "alt",
                     "mousedown",
                     "1",
                     "sleep",
                     "0.05"};
    for (int i = 1; i <= 10; ++i) {
        // Multiplied before it is divided, so rounding errors do not add up and step 10 lands
        // exactly on `end`. From (400,300) to (250,450) each step is (-15,15).
        const QPoint at = from + (end - from) * i / 10;
        args << "mousemove" << QString::number(at.x()) << QString::number(at.y()) << "sleep"
             << "0.03";
    }
    // The button goes up before Alt does, so Alt is held for the whole of the drag.
    args << "mouseup"
         << "1"
         << "keyup"
         << "alt";
    return Run("xdotool", args, 10000).ok();
}

// The tests after these need a window manager, whatever happened here.
class WindowManager : public E2ETest {
protected:
    void TearDown() override
    {
        // Runs after a failed assertion too, such as one between stopping the window manager and
        // starting the next. No window is named, since the test's clock may be gone by now.
        if (RunningWindowManager().isEmpty())
            StartWindowManager({});
    }
};

}  // namespace

// A move the window manager makes is saved once it has settled, in one write however many steps it
// took, and a click on the background afterwards leaves it where it is.
TEST_F(WindowManager, AMoveItMadeIsSavedOnceItSettles)
{
    const auto clock = folder.launch();
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    ASSERT_TRUE(WaitUntil([&] { return PlaceOf(*clock) == QPoint(13, 13); }, 2000)) << Text(PlaceOf(*clock));
    QThread::msleep(1200);  // past the start's wait for the window manager's answer
    EXPECT_FALSE(QFile::exists(folder.iniPath())) << "the start wrote the file";

    struct Move {
        const char *what;
        QPoint to;
        bool (*make)(const RunningProgram &, QPoint);
    };
    const Move moves[] = {
        {"xdotool windowmove", {400, 300}, MoveByRequest},
        {"Alt+drag", {250, 450}, MoveByAltDrag},
    };
    for (const Move &m : moves) {
        SCOPED_TRACE(m.what);
        // The saves seen while the move goes on and settles: changes of the file less than 25 ms
        // apart are the entries of one save.
        int saves = 0;
        std::atomic<bool> watching{true};
        std::thread watch([&] {
            QByteArray last = folder.iniBytes();
            QElapsedTimer sinceChange;
            bool changed = false;
            while (watching) {
                const QByteArray now = folder.iniBytes();
                if (now != last) {
                    if (!changed || sinceChange.elapsed() > 25)
                        ++saves;
                    changed = true;
                    sinceChange.start();
                    last = now;
                }
                QThread::msleep(5);
            }
        });
        const bool made = m.make(*clock, m.to);
        const bool there = WaitUntil([&] { return PlaceOf(*clock) == m.to; }, 3000);
        const bool saved = WaitUntil([&] { return SavedPlace(folder) == m.to; }, 2000);
        QThread::msleep(400);
        watching = false;
        watch.join();
        ASSERT_TRUE(made);
        ASSERT_TRUE(there) << "the window manager left it at " << Text(PlaceOf(*clock));
        EXPECT_TRUE(saved) << "saved " << Text(SavedPlace(folder).value_or(QPoint(-1, -1)))
                           << " for the place " << Text(m.to);
        EXPECT_EQ(saves, 1) << "saved " << saves << " times";
        ASSERT_TRUE(clock->click(layout::BackgroundWedge));
        QThread::msleep(400);
        EXPECT_EQ(SavedPlace(folder), m.to) << "the click changed the place saved";
        EXPECT_EQ(PlaceOf(*clock), m.to) << "the click moved the window";
    }
}

// The band the window is in, its caption and the stored switch say the same after the window manager
// has gone and come back, whenever the switch was clicked.
TEST_F(WindowManager, TheTopmostBandAgreesWithTheSwitchAfterItRestarts)
{
    // Reference pictures of the two captions, taken from a clock of their own under the window
    // manager that is already running. The cases below compare their captions with these pixel for
    // pixel.
    QImage defaultCaption, alwaysTopCaption;
    {
        ProgramFolder reference;
        ASSERT_TRUE(reference.ready());
        const auto clock = reference.launch();
        ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
        QImage shot;
        ASSERT_TRUE(WaitForShot(
            *clock, [](const QImage &s) { return LookOfLabel(s, layout::LabelTop) == Look::Plain; }, 2000,
            &shot));
        defaultCaption = shot.copy(kTopLabel);
        ASSERT_TRUE(clock->click(LabelPoint(layout::LabelTop)));
        // The first picture that differs from the default caption is taken as the Always Top one,
        // so defaultCaption must be set before the click.
        ASSERT_TRUE(WaitForShot(
            *clock, [&](const QImage &s) { return s.copy(kTopLabel) != defaultCaption; }, 2000, &shot));
        alwaysTopCaption = shot.copy(kTopLabel);
    }

    enum class Step { Click, StopWindowManager, StartWindowManager };
    struct Case {
        const char *what;
        std::vector<Step> steps;
        bool topmost;
    };
    using S = Step;
    // The expected end depends only on the number of clicks: the switch starts off, so one click
    // leaves it on and two leave it off. Stopping or starting the window manager must not change
    // that.
    const Case cases[] = {
        {"restarted while Always Top", {S::Click, S::StartWindowManager}, true},
        {"restarted after Always Top was switched off", {S::Click, S::Click, S::StartWindowManager}, false},
        {"switched off while none runs",
         {S::Click, S::StopWindowManager, S::Click, S::StartWindowManager},
         false},
        {"switched on while none runs", {S::StopWindowManager, S::Click, S::StartWindowManager}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so no switch stored by an earlier case carries over.
        ProgramFolder fresh;
        ASSERT_TRUE(fresh.ready());
        const auto clock = fresh.launch();
        ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
        for (const Step step : c.steps) {
            switch (step) {
            case S::Click: {
                // The click counts as done once the stored value changes, which keeps the next
                // step from overtaking it. _NET_WM_STATE could not serve as the sign, because two
                // of the cases click while no window manager runs to maintain it.
                const QString saved = SavedTopmost(fresh);
                ASSERT_TRUE(clock->click(LabelPoint(layout::LabelTop)));
                ASSERT_TRUE(WaitUntil([&] { return SavedTopmost(fresh) != saved; }, 2000))
                    << "the click was lost";
                break;
            }
            case S::StopWindowManager: ASSERT_TRUE(StopWindowManager()) << "openbox did not exit"; break;
            case S::StartWindowManager:
                // Waits until the new manager lists this window, so the state read after the last
                // step comes from a manager that has taken it over.
                ASSERT_TRUE(StartWindowManager(clock->window())) << "no new window manager took the window";
                break;
            }
        }
        EXPECT_EQ(Topmost(*clock), c.topmost) << clock->netWmState().join(' ').toStdString();
        EXPECT_EQ(SavedTopmost(fresh), c.topmost ? "True" : "False");
        QImage shot;
        EXPECT_TRUE(WaitForShot(
            *clock,
            [&](const QImage &s) {
                return s.copy(kTopLabel) == (c.topmost ? alwaysTopCaption : defaultCaption);
            },
            2000, &shot))
            << "the caption does not say " << (c.topmost ? "Always Top" : "Default");
    }
}
