// The keyboard focus at start, and one clock for each settings file.
#include "e2e/e2e_checks.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace e2e;
using StartFocus = E2ETest;

namespace {

// Once the clock holds the keyboard focus, a key typed at whatever holds it shows START.
::testing::AssertionResult KeyShowsStart(RunningProgram &clock)
{
    // The wait comes first because the key goes to whichever window has the focus; typed too
    // early, it could land elsewhere and look like a clock that ignores keys.
    if (!WaitUntil([&] { return clock.hasKeyboardFocus(); }, 3000))
        return ::testing::AssertionFailure() << "the keyboard focus is on " << FocusedWindow().toStdString()
                                             << ", not on the clock " << clock.window().toStdString();
    QImage shot;
    // START has to be seen hidden before the key. If it were already showing, the last wait would
    // pass without the key having done anything.
    if (!WaitForShot(
            clock, [](const QImage &s) { return LookOfLabel(s, layout::LabelStart) == Look::Hidden; }, 2000,
            &shot))
        return ::testing::AssertionFailure() << "START before any key: " << Describe(shot);
    // keyToFocus() types without activating the clock. key() would focus the window itself and so
    // cover up a clock that did not get the focus on its own.
    if (!clock.keyToFocus("a"))
        return ::testing::AssertionFailure() << "xdotool could not type";
    if (!WaitForShot(
            clock, [](const QImage &s) { return LookOfLabel(s, layout::LabelStart) == Look::Plain; }, 2000,
            &shot))
        return ::testing::AssertionFailure() << "the key did not show START: " << Describe(shot);
    return ::testing::AssertionSuccess();
}

// The search goes by title over the whole display, not by process, so copies from different
// folders count together. The anchors keep out longer titles, and no match gives an empty list.
QStringList VisibleClockWindows()
{
    const CommandResult r = Run("xdotool", {"search", "--onlyvisible", "--name", "^KIRO-CLOCK$"}, 3000);
    return QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts);
}

// A later place in the order counts as higher. A window missing from the list has index -1 and
// makes the result false, so a poll goes on instead of passing by accident.
bool Above(const RunningProgram &upper, const RunningProgram &lower)
{
    const QStringList order = StackingOrder();
    const qsizetype up = order.indexOf(upper.window()), down = order.indexOf(lower.window());
    return up >= 0 && down >= 0 && up > down;
}

QStringList LinesOf(RunningProgram &clock) { return clock.log().split('\n', Qt::SkipEmptyParts); }

// Everything in a folder, sockets and hidden files included.
QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
}

}  // namespace

TEST_F(StartFocus, AKeyRightAfterStartReachesTheClock)
{
    const auto clock = folder.launch();
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    EXPECT_TRUE(KeyShowsStart(*clock));
}

// Copies of the program that meet in one runtime folder, as they do in one user's session.
class OneClock : public E2ETest {
protected:
    QTemporaryDir runtime;
    ProgramFolder elsewhere;

    void SetUp() override
    {
        E2ETest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(elsewhere.ready()) << elsewhere.error().toStdString();
        // This has to come before launch(), because the RunningProgram constructor puts the folder
        // into the copy's environment as it starts it.
        folder.setRuntimeDir(runtime.path());
        elsewhere.setRuntimeDir(runtime.path());
    }
};

// Sharing a runtime folder must not be enough to make two copies one clock: each has its own
// settings file, so both stay and show a window.
TEST_F(OneClock, CopiesInTwoFoldersRunSideBySide)
{
    const auto first = folder.launch();
    ASSERT_FALSE(first->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    const auto second = elsewhere.launch();
    ASSERT_FALSE(second->window().isEmpty())
        << "the copy in another folder showed no window: " << second->log().toStdString();
    EXPECT_TRUE(first->running());
    EXPECT_TRUE(second->running());
    EXPECT_EQ(VisibleClockWindows().size(), 2) << VisibleClockWindows().join(' ').toStdString();
}

TEST_F(OneClock, ASecondStartBringsTheRunningClockToTheFrontAndEnds)
{
    const auto first = folder.launch();
    ASSERT_FALSE(first->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    // A copy from another folder opens at the same place, over the first, and takes the focus.
    const auto cover = elsewhere.launch();
    ASSERT_FALSE(cover->window().isEmpty()) << "the covering copy showed no window";
    // Focus and stacking must both be with the cover first; otherwise the checks at the end could
    // pass without the second start having raised anything.
    ASSERT_TRUE(WaitUntil([&] { return cover->hasKeyboardFocus() && Above(*cover, *first); }, 3000))
        << "focus on " << FocusedWindow().toStdString() << ", stacking "
        << StackingOrder().join(' ').toStdString();

    const auto again = folder.launch(Audio::Dummy, Expect::NoWindow);
    const auto status = again->waitForExit(10000);
    ASSERT_TRUE(status.has_value()) << "the second start did not end: " << again->log().toStdString();
    EXPECT_EQ(*status, 0);
    const QStringList said = LinesOf(*again);
    EXPECT_EQ(said.size(), 1) << again->log().toStdString();
    EXPECT_TRUE(again->log().contains("already running")) << again->log().toStdString();

    EXPECT_TRUE(first->running());
    // The two windows are the first clock and the cover; a third would mean that the second start
    // had opened its own.
    EXPECT_EQ(VisibleClockWindows().size(), 2)
        << "windows: " << VisibleClockWindows().join(' ').toStdString();
    EXPECT_TRUE(WaitUntil([&] { return Above(*first, *cover); }, 3000))
        << "not raised: stacking " << StackingOrder().join(' ').toStdString();
    EXPECT_TRUE(KeyShowsStart(*first));
}

// A double click on a launcher: both starts race for the file, and one of them hands over.
TEST_F(OneClock, TwoStartsAtOnceMakeOneClock)
{
    // With NoWindow the constructor returns once the process has started, so the second start
    // follows without waiting for the first one's window.
    std::unique_ptr<RunningProgram> starts[] = {folder.launch(Audio::Dummy, Expect::NoWindow),
                                                folder.launch(Audio::Dummy, Expect::NoWindow)};
    // A process is seen to end only while it is waited for.
    int endedAt = -1;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Waits of 25 ms alternate between the two starts, and endedAt stops the loop at the
            // first that ended. A crash gives no exit code, so it does not count as an end here.
            for (int i = 0; i < 2 && endedAt < 0; ++i)
                if (starts[i]->waitForExit(25).has_value())
                    endedAt = i;
            return endedAt >= 0;
        },
        10000, 0))
        << "neither start ended";
    RunningProgram &ended = *starts[endedAt];
    RunningProgram &clock = *starts[1 - endedAt];
    EXPECT_EQ(ended.waitForExit(1000), std::optional<int>(0)) << ended.log().toStdString();
    EXPECT_TRUE(ended.log().contains("already running")) << ended.log().toStdString();
    EXPECT_TRUE(clock.running());
    // NoWindow made the constructor skip the search, so the window id is still empty, and the
    // focus and screenshot checks in KeyShowsStart() would fail without this call.
    ASSERT_TRUE(clock.waitForWindow())
        << "the clock that stayed shows no window: " << clock.log().toStdString();
    EXPECT_EQ(VisibleClockWindows().size(), 1)
        << "windows: " << VisibleClockWindows().join(' ').toStdString();
    EXPECT_TRUE(KeyShowsStart(clock));
}

TEST_F(OneClock, AClockKilledWithSignalNineNeverBlocksTheNextStart)
{
    {
        const auto killed = folder.launch();
        ASSERT_FALSE(killed->window().isEmpty()) << "no viewable 204 x 104 window appeared";
        ASSERT_TRUE(killed->signal(SIGKILL));
    }
    const auto next = folder.launch();
    ASSERT_FALSE(next->window().isEmpty()) << "no window after a killed clock: " << next->log().toStdString();
    EXPECT_TRUE(next->running());
    EXPECT_FALSE(next->log().contains("already running")) << next->log().toStdString();

    // It holds the file for good: a start after it hands over to it.
    const auto again = folder.launch(Audio::Dummy, Expect::NoWindow);
    EXPECT_EQ(again->waitForExit(10000), std::optional<int>(0)) << again->log().toStdString();
    EXPECT_TRUE(KeyShowsStart(*next));

    // And it takes away what the killed clock left, once it ends.
    ASSERT_TRUE(next->click(LabelPoint(layout::LabelExit)));
    EXPECT_EQ(next->waitForExit(3000), std::optional<int>(0));
    EXPECT_EQ(Entries(runtime.path()), QStringList());
}

TEST_F(OneClock, EveryEndLeavesTheRuntimeFolderEmpty)
{
    struct End {
        const char *name;
        std::function<bool(RunningProgram &)> make;
    };
    const End ends[] = {
        {"EXIT", [](RunningProgram &c) { return c.click(LabelPoint(layout::LabelExit)); }},
        {"the window manager's close", [](RunningProgram &c) { return c.key("alt+F4"); }},
        {"SIGTERM", [](RunningProgram &c) { return c.signal(SIGTERM); }},
        {"SIGINT", [](RunningProgram &c) { return c.signal(SIGINT); }},
        {"SIGHUP", [](RunningProgram &c) { return c.signal(SIGHUP); }},
    };
    for (const End &end : ends) {
        SCOPED_TRACE(end.name);
        const auto clock = folder.launch();
        ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
        ASSERT_EQ(Entries(runtime.path()).size(), 2) << Entries(runtime.path()).join(' ').toStdString();
        ASSERT_TRUE(end.make(*clock));
        EXPECT_EQ(clock->waitForExit(3000), std::optional<int>(0));
        EXPECT_EQ(Entries(runtime.path()), QStringList());
    }
}

// With the runtime folder unset and the folder of the temporary folder open to others, there is no
// private folder: a second start still finds the first, and nothing is left in either folder.
TEST_F(OneClock, WithNoPrivateFolderASecondStartStillHandsOver)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString open = temp.filePath("kiro-clock-" + QString::number(::getuid()));
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0) << std::strerror(errno);
    const EnvEdit noPrivateFolder = [&](QProcessEnvironment &env) {
        env.remove("XDG_RUNTIME_DIR");
        env.insert("TMPDIR", temp.path());
    };
    const auto first = folder.launch(Audio::Dummy, noPrivateFolder);
    ASSERT_FALSE(first->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    const auto again = folder.launch(Audio::Dummy, Expect::NoWindow, noPrivateFolder);
    EXPECT_EQ(again->waitForExit(10000), std::optional<int>(0)) << again->log().toStdString();
    EXPECT_TRUE(again->log().contains("already running")) << again->log().toStdString();
    EXPECT_FALSE(first->log().contains("no private folder")) << first->log().toStdString();
    EXPECT_EQ(VisibleClockWindows().size(), 1)
        << "windows: " << VisibleClockWindows().join(' ').toStdString();
    EXPECT_TRUE(first->running());
    EXPECT_EQ(Entries(open), QStringList());
}

TEST_F(OneClock, AStoppedClockIsNotDoubledAndTheSecondStartSaysWhy)
{
    const auto first = folder.launch();
    ASSERT_FALSE(first->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    // A stopped process still exists and keeps what it holds, but it cannot respond.
    ASSERT_TRUE(first->signal(SIGSTOP));
    const auto again = folder.launch(Audio::Dummy, Expect::NoWindow);
    const auto status = again->waitForExit(15000);
    // The clock is resumed before the assertions, since a failing ASSERT leaves the test at once.
    ASSERT_TRUE(first->signal(SIGCONT));

    ASSERT_TRUE(status.has_value()) << "the second start did not end: " << again->log().toStdString();
    // Exit code 1 sets this case apart from a handover, which ends with 0.
    EXPECT_EQ(*status, 1);
    const QStringList said = LinesOf(*again);
    EXPECT_EQ(said.size(), 1) << again->log().toStdString();
    EXPECT_TRUE(again->log().contains("does not answer")) << again->log().toStdString();
    EXPECT_EQ(VisibleClockWindows().size(), 1)
        << "windows: " << VisibleClockWindows().join(' ').toStdString();
    EXPECT_TRUE(first->running());
}
