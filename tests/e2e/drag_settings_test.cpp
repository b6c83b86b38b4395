// Dragging the window by its face, Always Top, and both kept in the settings file across a restart.
#include "e2e/e2e_checks.h"

#include <QThread>

using namespace e2e;
using DragAndSettings = E2ETest;

namespace {

// Allows one pixel on each axis: for 300,200 a window at 301,199 passes and one at 302,200 does
// not.
bool Near(QPoint a, QPoint b) { return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1; }

std::string Text(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

// The stored place, in twips, is the window's place in pixels times 15 (within a pixel's rounding).
::testing::AssertionResult SavedPlaceIs(const ProgramFolder &folder, QPoint place)
{
    const Ini ini = folder.readIni();
    bool okLeft = false, okTop = false;
    const double left = ini.value(kPlace).value(kLeft).toDouble(&okLeft);
    const double top = ini.value(kPlace).value(kTop).toDouble(&okTop);
    // An absent or non-numeric entry leaves its flag false, so it is reported as missing and not
    // compared as zero.
    if (!okLeft || !okTop)
        return ::testing::AssertionFailure()
               << "no place in the settings file: \"" << folder.iniBytes().toStdString() << "\"";
    // For a window at 133,83 the exact values are 1995 and 1245 twips, and a stored left from 1980
    // to 2010 is accepted.
    if (std::abs(left - 15.0 * place.x()) > 15 || std::abs(top - 15.0 * place.y()) > 15)
        return ::testing::AssertionFailure()
               << "saved " << left << "," << top << " twips for the place " << Text(place);
    return ::testing::AssertionSuccess();
}

QString SavedTopmost(const ProgramFolder &folder) { return folder.readIni().value(kWindow).value(kValue); }

bool Topmost(const RunningProgram &program) { return program.netWmState().contains("_NET_WM_STATE_ABOVE"); }

}  // namespace

TEST_F(DragAndSettings, BackgroundDragMovesAndSavesButControlsDoNot)
{
    const auto program = folder.launch();
    ASSERT_FALSE(program->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    // The first start puts the window at 13,13. Waiting for that keeps a late placement from being
    // taken for part of the first drag.
    ASSERT_TRUE(WaitUntil([&] { return PlaceOf(*program) == QPoint(13, 13); }, 2000))
        << Text(PlaceOf(*program));

    struct Drag {
        const char *what;
        int button;
        QPoint from;
        QPoint travel;
    };
    // From 13,13 the window should go to 133,83, then 193,43, then 93,193. X numbers the buttons 1
    // left, 2 middle, 3 right.
    const Drag drags[] = {
        {"left button, from the top band", 1, layout::BackgroundTopBand, {120, 70}},
        {"right button, from the left wedge", 3, layout::BackgroundWedge, {60, -40}},
        {"middle button, back up and left", 2, layout::BackgroundTopBand, {-100, 150}},
    };
    // One window throughout: each drag starts where the one before left it.
    for (const Drag &d : drags) {
        SCOPED_TRACE(d.what);
        // Read afresh for each drag, so that a pixel of error in one does not add to the next.
        const QPoint before = PlaceOf(*program);
        ASSERT_TRUE(program->drag(d.from, d.travel, d.button));
        const QPoint want = before + d.travel;
        EXPECT_TRUE(WaitUntil([&] { return Near(PlaceOf(*program), want); }, 2000))
            << "from " << Text(before) << " by " << Text(d.travel) << " to " << Text(PlaceOf(*program));
        // The file may be written after the window has moved, so it is polled, each time against
        // the window's current place.
        EXPECT_TRUE(WaitUntil([&] { return bool(SavedPlaceIs(folder, PlaceOf(*program))); }, 2000))
            << SavedPlaceIs(folder, PlaceOf(*program)).message();
        // Nobody has touched Always Top yet, but a drag has to leave its state in the file as
        // well.
        EXPECT_TRUE(WaitUntil([&] { return SavedTopmost(folder) == "False"; }, 2000))
            << "saved topmost: \"" << SavedTopmost(folder).toStdString() << "\"";
    }

    std::string why;
    // The hour decides which indicator is on the face to be pressed: 9 picks AM, 15 picks PM.
    const int hour = WaitForCurrentTime(*program, 2000, &why);
    ASSERT_GE(hour, 0) << why;
    const Drag pressesOnControls[] = {
        {"on the caption label", 1, layout::Caption + QPoint(3, 6), {50, 30}},
        {"on a digit", 1, DigitPoint(layout::firstPairTens), {40, -30}},
        {"on the AM/PM indicator", 3, (hour < 12 ? layout::Am : layout::Pm) + QPoint(17, 8), {-30, 40}},
    };
    for (const Drag &d : pressesOnControls) {
        SCOPED_TRACE(d.what);
        const QPoint before = PlaceOf(*program);
        const QByteArray saved = folder.iniBytes();
        ASSERT_TRUE(program->drag(d.from, d.travel, d.button));
        // Passes only if nothing moves for the full 500 ms. The comparison is exact, so even a
        // shift of one pixel fails.
        EXPECT_FALSE(WaitUntil([&] { return PlaceOf(*program) != before; }, 500))
            << "moved from " << Text(before) << " to " << Text(PlaceOf(*program));
        // Compared byte for byte after that wait, so a save made during it is caught too.
        EXPECT_EQ(folder.iniBytes(), saved) << "the settings changed";
    }
}

TEST_F(DragAndSettings, AlwaysTopTogglesInPlaceAndARestartRestoresPlaceAndTopmost)
{
    // Declared outside the block because the restarts below are compared with the place and
    // captions found in the first run.
    QPoint place;
    QImage defaultCaption, alwaysTopCaption;
    {
        const auto program = folder.launch();
        ASSERT_FALSE(program->window().isEmpty()) << "no viewable 204 x 104 window appeared";
        ASSERT_TRUE(WaitUntil([&] { return PlaceOf(*program) == QPoint(13, 13); }, 2000))
            << Text(PlaceOf(*program));
        EXPECT_FALSE(Topmost(*program)) << "topmost on a first start";
        QImage shot;
        ASSERT_TRUE(WaitForShot(
            *program, [](const QImage &s) { return LookOfLabel(s, layout::LabelTop) == Look::Plain; }, 2000,
            &shot));
        // Must be copied before the first click on the label, while the caption still stands for
        // Default.
        defaultCaption = shot.copy(kTopLabel);
        // 13,13 plus 287,187 gives 300,200, well away from the place of a first start, so a
        // restart that forgot the place would show.
        ASSERT_TRUE(program->drag(layout::BackgroundTopBand, {287, 187}, 1));
        ASSERT_TRUE(WaitUntil(
            [&] {
                return Near(PlaceOf(*program), {300, 200});
            },
            2000))
            << Text(PlaceOf(*program));
        // The place actually reached is kept, as the drag may end a pixel off; later checks ask
        // for exactly this point.
        place = PlaceOf(*program);

        // On, off, on again: each click flips the band, keeps the place and stores the state.
        for (const bool on : {true, false, true}) {
            SCOPED_TRACE(on ? "to Always Top" : "to Default");
            ASSERT_TRUE(program->click(LabelPoint(layout::LabelTop)));
            EXPECT_TRUE(WaitUntil([&] { return Topmost(*program) == on; }, 2000))
                << program->netWmState().join(' ').toStdString();
            EXPECT_TRUE(WaitUntil([&] { return SavedTopmost(folder) == (on ? "True" : "False"); }, 2000))
                << "saved: " << SavedTopmost(folder).toStdString();
            EXPECT_EQ(PlaceOf(*program), place);
            // With `on` true the caption must differ from the default one, with `on` false it must
            // equal it again.
            EXPECT_TRUE(WaitForShot(
                *program, [&](const QImage &s) { return (s.copy(kTopLabel) == defaultCaption) != on; }, 2000,
                &shot))
                << "the caption did not follow";
            if (on)
                alwaysTopCaption = shot.copy(kTopLabel);
        }
        EXPECT_TRUE(SavedPlaceIs(folder, place));
        ASSERT_TRUE(program->click(LabelPoint(layout::LabelExit)));
        // The process must have ended, with code 0, before the next launch reads the same settings
        // file.
        ASSERT_EQ(program->waitForExit(2000), std::optional<int>(0));
    }

    // Restarted: where it was left, in the same band, the caption saying so; then back to Default.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "restart Always Top" : "restart Default");
        const auto program = folder.launch();
        ASSERT_FALSE(program->window().isEmpty()) << "no window after a restart";
        EXPECT_TRUE(WaitUntil([&] { return PlaceOf(*program) == place; }, 2000))
            << "left at " << Text(place) << ", back at " << Text(PlaceOf(*program));
        // Read once without polling: by the time the window is in its place, the band must already
        // be right.
        EXPECT_EQ(Topmost(*program), on) << program->netWmState().join(' ').toStdString();
        EXPECT_TRUE(program->netWmState().contains("_NET_WM_STATE_SKIP_TASKBAR"))
            << "restart lost skip-taskbar: " << program->netWmState().join(' ').toStdString();
        QImage shot;
        EXPECT_TRUE(WaitForShot(
            *program,
            [&](const QImage &s) { return s.copy(kTopLabel) == (on ? alwaysTopCaption : defaultCaption); },
            2000, &shot))
            << "the caption does not match the saved state";
        // Only the first pass switches back. Its "False" must be in the file before the exit,
        // since the second pass starts from it and expects Default.
        if (on) {
            ASSERT_TRUE(program->click(LabelPoint(layout::LabelTop)));
            EXPECT_TRUE(WaitUntil([&] { return SavedTopmost(folder) == "False"; }, 2000));
        }
        ASSERT_TRUE(program->click(LabelPoint(layout::LabelExit)));
        ASSERT_EQ(program->waitForExit(2000), std::optional<int>(0));
    }
}
