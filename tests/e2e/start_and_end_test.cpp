// The window a first start shows, the running clock on it, and the two ways the program ends.
#include "e2e/e2e_checks.h"

#include <QElapsedTimer>

using namespace e2e;
using StartAndEnd = E2ETest;

TEST_F(StartAndEnd, FirstStartShowsOneClockWindowWithTheTime)
{
    const auto program = folder.launch();
    ASSERT_FALSE(program->window().isEmpty()) << "no viewable 204 x 104 window appeared";

    EXPECT_EQ(program->viewableWindows(), 1);
    EXPECT_EQ(program->wmName(), "KIRO-CLOCK");
    const QStringList state = program->netWmState();
    EXPECT_TRUE(state.contains("_NET_WM_STATE_SKIP_TASKBAR")) << state.join(' ').toStdString();
    EXPECT_FALSE(state.contains("_NET_WM_STATE_ABOVE")) << "topmost without settings";
    // 200 twips each way, with no settings file.
    EXPECT_TRUE(WaitUntil([&] { return program->geometry() == QRect(13, 13, 204, 104); }, 2000))
        << "window at " << program->geometry().value_or(QRect()).x() << ","
        << program->geometry().value_or(QRect()).y();

    std::string why;
    const int hour = WaitForCurrentTime(*program, 3000, &why);
    ASSERT_GE(hour, 0) << why;
    const QImage shot = program->shot();
    EXPECT_TRUE(ShowsHalfOfDay(shot, hour));
    EXPECT_EQ(LookOfLabel(shot, layout::LabelCL), Look::Selected) << Describe(shot);
    EXPECT_EQ(LookOfLabel(shot, layout::LabelTM), Look::Plain) << Describe(shot);
    EXPECT_EQ(LookOfLabel(shot, layout::LabelExit), Look::Plain) << Describe(shot);
    EXPECT_EQ(LookOfLabel(shot, layout::LabelTop), Look::Plain) << Describe(shot);
    EXPECT_EQ(LookOfLabel(shot, layout::LabelStart), Look::Hidden) << Describe(shot);
    EXPECT_EQ(LookOfLabel(shot, layout::LabelStop), Look::Hidden) << Describe(shot);
    EXPECT_EQ(RunningShown(shot), Shown::No) << Describe(shot);

    // The face keeps up with the time: a later second shows up, and it is the time again.
    const Face first = ReadFace(shot);
    QImage later;
    EXPECT_TRUE(WaitForShot(
        *program, [&](const QImage &s) { return ReadFace(s) != first && ReadFace(s).complete(); }, 2500,
        &later))
        << "the face stayed at " << first.text().toStdString();
    EXPECT_GE(WaitForCurrentTime(*program, 1500, &why), 0) << why;
}

TEST_F(StartAndEnd, ExitLabelAndWindowManagerCloseEndWithStatusZero)
{
    {
        const auto program = folder.launch();
        ASSERT_FALSE(program->window().isEmpty()) << "no viewable 204 x 104 window appeared";
        ASSERT_TRUE(WaitForShot(
            *program, [](const QImage &s) { return LookOfLabel(s, layout::LabelExit) == Look::Plain; }, 3000))
            << "EXIT never drawn";
        ASSERT_TRUE(program->click(LabelPoint(layout::LabelExit)));
        const auto status = program->waitForExit(1000);
        ASSERT_TRUE(status.has_value()) << "still running (or crashed) a second after EXIT";
        EXPECT_EQ(*status, 0);
    }
    {
        const auto program = folder.launch();
        ASSERT_FALSE(program->window().isEmpty()) << "no window on the second start";
        // Alt+F4 is the window manager's close, which asks the window to close.
        ASSERT_TRUE(program->key("alt+F4")) << "could not focus the window";
        const auto status = program->waitForExit(3000);
        ASSERT_TRUE(status.has_value()) << "a close request did not end the program";
        EXPECT_EQ(*status, 0);
    }
}
