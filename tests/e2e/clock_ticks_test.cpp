// The clock on its own timer, on the real window: every second shows, in order, and the face stays
// right when the window is exposed again, moved, or a run ends.
#include "e2e/e2e_checks.h"

#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <xcb/xcb.h>

using namespace e2e;
using ClockTicks = E2ETest;

namespace {

// Lays a window of our own over the clock for a moment and takes it away again, so that the
// server exposes the clock's window, which then has to be drawn again from the program's copy.
bool CoverAndUncover(const RunningProgram &clock)
{
    const auto place = clock.geometry();
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (!place || xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t cover = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel, 1};  // drawn black, and no window manager's frame
    xcb_create_window(c, XCB_COPY_FROM_PARENT, cover, screen->root, int16_t(place->x()), int16_t(place->y()),
                      uint16_t(place->width()), uint16_t(place->height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c, cover);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // the server has done it
    QThread::msleep(150);
    xcb_destroy_window(c, cover);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return true;
}

// The first complete face after the window came back: what the server shows first, before any
// later drawing could mend it.
Face FirstCompleteFace(const RunningProgram &clock, QTime *before, QTime *after)
{
    Face face;
    WaitUntil(
        [&] {
            *before = QTime::currentTime();
            face = ReadFace(clock.shot());
            *after = QTime::currentTime();
            return face.complete();
        },
        3000, 10);
    return face;
}

}  // namespace

TEST_F(ClockTicks, TheSecondsPairShowsEverySecondInTurn)
{
    const auto clock = folder.launch();
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    std::string why;
    ASSERT_GE(WaitForCurrentTime(*clock, 3000, &why), 0) << why;
    std::vector<int> seconds;  // each value the seconds pair showed, once
    QElapsedTimer watch;
    watch.start();
    while (watch.elapsed() < 4500) {
        const Face face = ReadFace(clock->shot());
        ASSERT_TRUE(face.complete()) << "unreadable face " << face.text().toStdString();
        if (seconds.empty() || seconds.back() != face.pair(2))
            seconds.push_back(face.pair(2));
    }
    ASSERT_GE(seconds.size(), 4u) << "the seconds did not move on";
    for (size_t i = 1; i < seconds.size(); ++i)
        EXPECT_EQ(seconds[i], (seconds[i - 1] + 1) % 60) << "after " << seconds[i - 1];
}

TEST_F(ClockTicks, TheFaceStaysRightAfterAnExposeAMoveAndTheEndOfARun)
{
    const auto clock = folder.launch();
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    std::string why;
    ASSERT_GE(WaitForCurrentTime(*clock, 3000, &why), 0) << why;
    // Some seconds drawn straight onto the window, none through a repaint.
    QThread::msleep(2500);

    ASSERT_TRUE(CoverAndUncover(*clock)) << "cannot reach the X display";
    QTime before, after;
    Face face = FirstCompleteFace(*clock, &before, &after);
    EXPECT_TRUE(ShowsTimeBetween(face, before, after)) << "after an expose";

    ASSERT_TRUE(e2e::Run("xdotool", {"windowmove", "--sync", clock->window(), "300", "200"}, 3000).ok());
    face = FirstCompleteFace(*clock, &before, &after);
    EXPECT_TRUE(ShowsTimeBetween(face, before, after)) << "after a move";

    // A count-up, stopped: the frozen face is the last one the run drew, also after an expose.
    ASSERT_TRUE(clock->click(LabelPoint(layout::LabelTM)));
    ASSERT_TRUE(WaitForShot(
        *clock, [](const QImage &s) { return LookOfLabel(s, layout::LabelStart) == Look::Plain; }, 2000));
    ASSERT_TRUE(clock->click(LabelPoint(layout::LabelStart)));
    QThread::msleep(1200);
    ASSERT_TRUE(clock->click(LabelPoint(layout::LabelStop)));
    QImage stopped;
    ASSERT_TRUE(WaitForShot(
        *clock, [](const QImage &s) { return LookOfLabel(s, layout::LabelCL) == Look::Plain; }, 2000,
        &stopped))
        << Describe(stopped);
    QThread::msleep(300);
    const Face frozen = ReadFace(clock->shot());
    ASSERT_TRUE(frozen.complete()) << frozen.text().toStdString();
    EXPECT_GE(frozen.pair(1) * 100 + frozen.pair(2), 100) << "the run did not count";
    ASSERT_TRUE(CoverAndUncover(*clock)) << "cannot reach the X display";
    EXPECT_EQ(FirstCompleteFace(*clock, &before, &after).text().toStdString(), frozen.text().toStdString())
        << "after an expose of the stopped face";
}
