// The real window system's confirmation of a place, on real windows of the session's X display: a
// place counts only where the server shows the window, in both axes, and only once it is viewable.
#include "platform/platform.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Far from where the end-to-end tests put their clocks.
constexpr QPoint kShownAt(900, 560);
constexpr QPoint kUnmappedAt(1000, 640);

std::unique_ptr<QWidget> BareWindow(QPoint at)
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window->setFixedSize(120, 60);
    window->move(at);
    return window;
}

class RealWindowSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "no X display to drive the real window system on (platform "
                         << QGuiApplication::platformName().toStdString() << ")";
    }

    // What confirmPlace answered, or nothing if it never did; the wait is bounded by waitMs and a
    // few seconds more.
    std::optional<bool> confirm(QWidget &window, QPoint asked, int waitMs,
                                const std::function<void()> &meanwhile = {})
    {
        auto answer = std::make_shared<std::optional<bool>>();
        real->confirmPlace(&window, asked, waitMs, [answer](bool there) { *answer = there; });
        if (meanwhile)
            meanwhile();
        const QDeadlineTimer deadline(waitMs + 5000);
        while (!*answer && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return *answer;
    }

    // A window shown and settled where the window manager put it; that place.
    std::optional<QPoint> shownWindow()
    {
        shown = BareWindow(kShownAt);
        shown->show();
        std::optional<QPoint> place;
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            place = real->placeOnScreen(shown.get());
            if (place && confirm(*shown, *place, 300) == true)
                return place;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return std::nullopt;
    }

    std::unique_ptr<platform::WindowSystem> real{platform::makeReal<platform::WindowSystem>()};
    std::unique_ptr<QWidget> shown;
};

struct Asked {
    const char *name;
    QPoint offset;  // from where the window is
};

void PrintTo(const Asked &a, std::ostream *os) { *os << a.name; }

class ConfirmedPlace : public RealWindowSystem, public ::testing::WithParamInterface<Asked> {};

// A window found elsewhere than asked is asked once more, so a confirmation comes where the server
// then shows it: a confirmation of one axis alone would come with the window still off in the other.
TEST_P(ConfirmedPlace, OnlyWhereTheServerShowsTheWindowInBothAxes)
{
    const std::optional<QPoint> place = shownWindow();
    ASSERT_TRUE(place) << "the shown window never settled";
    const QPoint asked = *place + GetParam().offset;
    ASSERT_EQ(confirm(*shown, asked, 1000), std::optional<bool>(true))
        << "window at " << place->x() << "," << place->y() << ", asked " << asked.x() << "," << asked.y();
    const std::optional<QPoint> there = real->placeOnScreen(shown.get());
    ASSERT_TRUE(there);
    EXPECT_LE(std::abs(there->x() - asked.x()), 1) << "confirmed with the window off in x";
    EXPECT_LE(std::abs(there->y() - asked.y()), 1) << "confirmed with the window off in y";
}

INSTANTIATE_TEST_SUITE_P(Places, ConfirmedPlace,
                         ::testing::Values(Asked{"Where", {0, 0}}, Asked{"WithinAPixel", {1, -1}},
                                           Asked{"OffInXOnly", {30, 0}}, Asked{"OffInYOnly", {0, -30}},
                                           Asked{"OffInXByTwoPixels", {2, 0}}, Asked{"OffInBoth", {30, 30}}),
                         [](const auto &row) { return std::string(row.param.name); });

// The server reports a place for a window made but not yet mapped, the one asked for: that is no
// confirmation, until the window is viewable there.
TEST_F(RealWindowSystem, AWindowNotYetMappedIsConfirmedOnlyOnceViewable)
{
    std::unique_ptr<QWidget> window = BareWindow(kUnmappedAt);
    window->winId();  // the native window, unmapped
    const std::optional<QPoint> reported = real->placeOnScreen(window.get());
    ASSERT_EQ(reported, std::optional<QPoint>(kUnmappedAt)) << "the unmapped window reports no place";
    EXPECT_EQ(confirm(*window, kUnmappedAt, 250), std::optional<bool>(false)) << "confirmed before the map";

    // Mapped while the confirmation waits: confirmed once the server shows it there.
    EXPECT_EQ(confirm(*window, kUnmappedAt, 5000, [&] { window->show(); }), std::optional<bool>(true))
        << "never confirmed once mapped";
}

}  // namespace
