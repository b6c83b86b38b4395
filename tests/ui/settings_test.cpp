// The settings file on disk, the always-on-top switch and dragging, on the real INI layer.
#include "clock_window_fixture.h"
#include "ui/face_colours.h"

#include <QTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Starts the clock against an INI file in a temporary folder, acts on the window, and compares the
// place, the switch and the file's contents. Files and fakes that a start depends on are put in
// place before start(), which loads the settings and then fetches the window. Presses mostly go
// through the native window, while drags call the move handler directly with pointer places
// relative to the window. Places are stored in twips, 15 to a pixel, so 200 is a third over 13 px;
// the window keeps the fraction and rounds when it is positioned.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace

class SettingsTest : public ClockWindowTest {
protected:
    QTemporaryDir dir;
    QTemporaryDir config;
    QString iniPath;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Keeps tests that fall back to the user's settings away from the real ones.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        fakes.location.dir = dir.path();
        fakes.location.name = "kiro-clock";
        iniPath = dir.filePath("kiro-clock.ini");
    }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    ClockWindow &start() { return window(); }
    // On the background, with the button given (1 left, 2 right, 4 middle, as Qt numbers them).
    void pressAndRelease(ClockWindow &f, int button = 1)
    {
        QTest::mousePress(f.windowHandle(), Qt::MouseButton(button), {}, kBackground);
        QTest::mouseRelease(f.windowHandle(), Qt::MouseButton(button), {}, kBackground);
    }
    static constexpr QPoint kBackground{3, 3};
    QString stored(const char *section, const char *key) { return storedSetting(section, key); }
};

TEST_F(SettingsTest, FirstRunUsesDefaultsAndWritesNothingUntilARelease)
{
    ClockWindow &f = start();
    EXPECT_EQ(leftTwips(), 200);
    EXPECT_EQ(topTwips(), 200);
    EXPECT_EQ(f.pos(), QPoint(13, 13));
    EXPECT_EQ(LabelOf(f, "topmostSwitch")->caption(), "Default");
    EXPECT_FALSE(place().topmost());
    EXPECT_EQ(fakes.topmostBand.calls, std::vector<bool>{false});
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(QFile::exists(iniPath));

    pressAndRelease(f);
    EXPECT_EQ(ReadFile(iniPath),
              QString::fromUtf8("[位置]\nよこ=200\nたて=200\n[ウインドウ]\n値=False\n").toUtf8());
}

struct StoredCase {
    const char *name;
    const char *file;
    float left, top;
    bool topmost;
};

class StoredValuesTest : public SettingsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValuesTest, AreAppliedAtStart)
{
    const StoredCase &c = GetParam();
    WriteFile(iniPath, QByteArray(c.file));
    ClockWindow &f = start();
    EXPECT_EQ(leftTwips(), c.left) << c.file;
    EXPECT_EQ(topTwips(), c.top) << c.file;
    EXPECT_EQ(place().topmost(), c.topmost) << c.file;
    EXPECT_EQ(LabelOf(f, "topmostSwitch")->caption(), c.topmost ? "Always Top" : "Default");
    EXPECT_EQ(fakes.topmostBand.calls, std::vector<bool>{c.topmost});
}

// Fractions are cut toward zero: -45.7 gives -45, not -46. Text that is no number gives 0, while
// an empty value gives the default 200. TRUE and 1 switch on; yes does not. At -9000 the window
// starts at -600 px and, 204 wide, ends left of the screen; at -1500 it starts at -100 px and 104
// columns remain in view.
INSTANTIATE_TEST_SUITE_P(
    Files, StoredValuesTest,
    ::testing::Values(
        StoredCase{"PlaceAndTopmost", "[位置]\nよこ=3000\nたて=1500\n[ウインドウ]\n値=True\n", 3000, 1500,
                   true},
        StoredCase{"FractionsAndLowerCaseFalse", "[位置]\nよこ=-45.7\nたて=12.7\n[ウインドウ]\n値=false\n",
                   -45, 12, false},
        StoredCase{"CapitalTrue", "[ウインドウ]\n値=TRUE\n", 200, 200, true},
        StoredCase{"OneIsTrue", "[ウインドウ]\n値=1\n", 200, 200, true},
        StoredCase{"YesIsNotTrue", "[ウインドウ]\n値=yes\n", 200, 200, false},
        StoredCase{"EmptyAndNotANumber", "[ウインドウ]\n値=\n[位置]\nよこ=abc\nたて=\n", 0, 200, false},
        // wholly outside every screen: back to the default place, or it could never be reached
        StoredCase{"FarOutsideEveryScreen", "[位置]\nよこ=9000000\nたて=9000000\n", 200, 200, false},
        StoredCase{"LeftOfEveryScreen", "[位置]\nよこ=-9000\nたて=300\n", 200, 200, false},
        // partly on screen: as stored
        StoredCase{"PartlyOnScreen", "[位置]\nよこ=-1500\nたて=-750\n", -1500, -750, false}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(SettingsTest, TwoClicksOnTheSwitchReturnAndLeaveThePlaceAlone)
{
    WriteFile(iniPath, QString::fromUtf8("; mine\n[位置]\nよこ=300\nたて=450\n").toUtf8());
    ClockWindow &f = start();
    clickLabel("topmostSwitch");
    EXPECT_TRUE(place().topmost());
    EXPECT_EQ(LabelOf(f, "topmostSwitch")->caption(), "Always Top");
    EXPECT_EQ(stored("ウインドウ", "値"), "True");
    clickLabel("topmostSwitch");
    EXPECT_FALSE(place().topmost());
    EXPECT_EQ(LabelOf(f, "topmostSwitch")->caption(), "Default");
    EXPECT_EQ(fakes.topmostBand.calls, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(ReadFile(iniPath),
              QString::fromUtf8("; mine\n[位置]\nよこ=300\nたて=450\n[ウインドウ]\n値=False\n").toUtf8());
}

struct DragButton {
    const char *name;
    int button;
};

class DragTest : public SettingsTest, public ::testing::WithParamInterface<DragButton> {
protected:
    void dragAndRelease(ClockWindow &f)
    {
        const int button = GetParam().button;
        const float left = leftTwips(), top = topTwips();
        QTest::mousePress(f.windowHandle(), Qt::MouseButton(button), {}, kBackground);
        ASSERT_TRUE(place().holding()) << "button " << button;
        movePointer(AtTwips(150, 150));  // takes the anchor, moves nothing
        EXPECT_EQ(leftTwips(), left);
        // The pointer moved 20 px right and 10 px down; the window follows, so the next
        // report inside it is the anchor again.
        movePointer(AtTwips(450, 300));
        EXPECT_EQ(leftTwips(), left + 300);
        EXPECT_EQ(topTwips(), top + 150);
        movePointer(AtTwips(135, 165));
        EXPECT_EQ(leftTwips(), left + 285);
        EXPECT_EQ(topTwips(), top + 165);
        QTest::mouseRelease(f.windowHandle(), Qt::MouseButton(button), {}, kBackground);
        EXPECT_FALSE(place().holding());
        EXPECT_EQ(stored("位置", "よこ"), FloatText(leftTwips()));
        EXPECT_EQ(stored("位置", "たて"), FloatText(topTwips()));
    }
};

TEST_P(DragTest, MovesByThePointerTravelAndSavesOnRelease)
{
    ClockWindow &f = start();
    {
        SCOPED_TRACE("first drag");
        dragAndRelease(f);
    }
    {
        SCOPED_TRACE("second drag, from where the first left the window");
        dragAndRelease(f);
    }
    EXPECT_EQ(f.pos(), place().place().toPoint());
    // With no button held, moves only acknowledge alarms.
    const float left = leftTwips();
    movePointer(AtTwips(900, 900));
    EXPECT_EQ(leftTwips(), left);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DragTest,
                         ::testing::Values(DragButton{"Left", 1}, DragButton{"Right", 2},
                                           DragButton{"Middle", 4}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(SettingsTest, NegativePlacesAreWrittenWithTheirSign)
{
    start();
    pressBackground();
    movePointer(AtTwips(100, 100));
    movePointer(AtTwips(-3900, -3400));  // the pointer at -247,-213 on the screen
    releaseBackground();
    EXPECT_EQ(stored("位置", "よこ"), "-3805");
    EXPECT_EQ(stored("位置", "たて"), "-3295");
}

TEST_F(SettingsTest, FirstReleaseOfTwoButtonsEndsTheDrag)
{
    start();
    pressBackground();
    pressBackground();
    movePointer(AtTwips(100, 100));
    movePointer(AtTwips(130, 100));
    EXPECT_EQ(leftTwips(), 230);
    releaseBackground();
    EXPECT_EQ(stored("位置", "よこ"), "230");
    movePointer(AtTwips(400, 100));
    EXPECT_EQ(leftTwips(), 230);
    QFile::remove(iniPath);
    releaseBackground();
    EXPECT_EQ(stored("位置", "よこ"), "230");  // saved again
}

struct ControlPress {
    const char *name;
    const char *role;
};

class ControlPressTest : public SettingsTest, public ::testing::WithParamInterface<ControlPress> {};

TEST_P(ControlPressTest, StartsNoDrag)
{
    ClockWindow &f = start();
    const QPoint at = PartOf(f, GetParam().role)->mapTo(&f, QPoint(2, 2));
    QTest::mousePress(f.windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseMove(f.windowHandle(), at + QPoint(20, 20));
    QTest::mouseRelease(f.windowHandle(), Qt::LeftButton, {}, at + QPoint(20, 20));
    EXPECT_FALSE(place().holding());
    EXPECT_EQ(leftTwips(), 200);
    EXPECT_FALSE(QFile::exists(iniPath));
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlPressTest,
                         ::testing::Values(ControlPress{"ModeCaption", "modeCaption"},
                                           ControlPress{"ClockModeButton", "clockModeButton"},
                                           ControlPress{"LeftColon", "leftColon"},
                                           ControlPress{"ThirdPairTens", "thirdPairTens"},
                                           ControlPress{"AmIndicator", "amIndicator"}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(SettingsTest, ThePlaceOfAHiddenControlIsBackground)
{
    ClockWindow &f = start();
    QTest::mousePress(f.windowHandle(), Qt::LeftButton, {},
                      LabelOf(f, "startButton")->mapTo(&f, QPoint(2, 2)));
    EXPECT_TRUE(place().holding());
    QTest::mouseRelease(f.windowHandle(), Qt::LeftButton, {},
                        LabelOf(f, "startButton")->mapTo(&f, QPoint(2, 2)));
    EXPECT_TRUE(QFile::exists(iniPath));
}

TEST_F(SettingsTest, CapitalsInTheProgramNameGiveALowerCaseFile)
{
    fakes.location.name = "KiroClock";
    ClockWindow &f = start();
    place().moveTo({PixelsOfTwips(600), place().place().y()});
    pressAndRelease(f);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kiroclock.ini"});
    restart();
    EXPECT_EQ(leftTwips(), 600);
}

TEST_F(SettingsTest, UnwritableProgramDirectoryUsesTheUserConfigDirectory)
{
    const QString appDir = dir.filePath("missing/bin");  // cannot be written: it does not exist
    fakes.location.dir = appDir;
    ClockWindow &f = start();
    pressAndRelease(f);
    const QString userFile = config.filePath("kiro-clock/kiro-clock.ini");
    EXPECT_TRUE(QFile::exists(userFile));
    EXPECT_EQ(storedSetting("位置", "よこ"), "200");
}

TEST_F(SettingsTest, InstalledProgramUsesTheUserConfigDirectory)
{
    // dir is still writable here, so it is the install folder that sends the write to the user's
    // file.
    fakes.location.installDir = dir.path();  // the program runs from where it was installed
    pressAndRelease(start());
    EXPECT_TRUE(QFile::exists(config.filePath("kiro-clock/kiro-clock.ini")));
    EXPECT_FALSE(QFile::exists(iniPath));
}

TEST_F(SettingsTest, ReadOnlyProgramDirectoryReadsBesideItUntilTheUserFileExists)
{
    WriteFile(iniPath, QString::fromUtf8("[位置]\nよこ=900\n").toUtf8());
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    ClockWindow &f = start();
    EXPECT_EQ(leftTwips(), 900);
    pressAndRelease(f);
    EXPECT_TRUE(QFile::exists(config.filePath("kiro-clock/kiro-clock.ini")));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(SettingsTest, UnwritableFileFailsQuietly)
{
    QDir().mkdir(iniPath);  // a directory where the file should be
    start();
    EXPECT_EQ(leftTwips(), 200);
    pressBackground();
    movePointer(AtTwips(0, 0));
    movePointer(AtTwips(150, 0));
    releaseBackground();
    clickLabel("topmostSwitch");
    EXPECT_EQ(leftTwips(), 350);
    EXPECT_TRUE(place().topmost());
    EXPECT_FALSE(platform::profile().writeString("a", "b", "c", settingsFiles().pathForWriting()));
}

// How the window system answered the drag decides what is saved: the place asked for once it is
// confirmed in time, else the place before the drag, which is where the window still is.
struct MoveAnswer {
    const char *name;
    fake::Moves moves;
    int lateByMs;
    bool saved;  // the dragged place, or else the one before
};

class MoveAnswerTest : public SettingsTest, public ::testing::WithParamInterface<MoveAnswer> {};

TEST_P(MoveAnswerTest, DecidesThePlaceSaved)
{
    ClockWindow &f = start();
    const QPointF before = place().place();
    fakes.windowSystem.moves = GetParam().moves;
    fakes.windowSystem.lateByMs = GetParam().lateByMs;
    fakes.windowSystem.place = before.toPoint();  // what late reports of the window manager say
    pressBackground();
    movePointer(AtTwips(150, 150));
    movePointer(AtTwips(900, 600));
    // A report of the old place during the drag is a late one: the place asked for goes on.
    f.windowHandle()->setPosition(before.toPoint() + QPoint(1, 0));
    QCoreApplication::processEvents();
    movePointer(AtTwips(150, 150));
    const QPointF dragged = place().place();
    ASSERT_EQ(dragged, before + QPointF(50, 30)) << "a late report during the drag was taken";
    releaseBackground();
    if (GetParam().moves == fake::Moves::ConfirmedLate) {
        // A report of the old place while the answer is awaited is a late one, not a move of its own.
        f.windowHandle()->setPosition(f.windowHandle()->position() + QPoint(1, 0));
        QCoreApplication::processEvents();
        EXPECT_EQ(place().place(), dragged) << "taken from a late report";
        EXPECT_EQ(stored("位置", "よこ"), "<missing>") << "saved before the answer";
        ASSERT_TRUE(fakes.windowSystem.confirmLateMoves());
    }
    const QPointF want = GetParam().saved ? dragged : before;
    EXPECT_EQ(place().place(), want);
    EXPECT_EQ(stored("位置", "よこ"), FloatText(TwipsOfPixels(want.x())));
    EXPECT_EQ(stored("位置", "たて"), FloatText(TwipsOfPixels(want.y())));
    ASSERT_FALSE(fakes.windowSystem.placesToConfirm.empty());
    EXPECT_EQ(fakes.windowSystem.placesToConfirm.back(), dragged.toPoint());
}

// The limit is inclusive: an answer after 200 ms counts, one after 201 does not.
INSTANTIATE_TEST_SUITE_P(
    Answers, MoveAnswerTest,
    ::testing::Values(MoveAnswer{"Confirmed", fake::Moves::Confirmed, 0, true},
                      MoveAnswer{"ConfirmedWithin200ms", fake::Moves::ConfirmedLate, 200, true},
                      MoveAnswer{"ConfirmedAfter200ms", fake::Moves::ConfirmedLate, 201, false},
                      MoveAnswer{"Refused", fake::Moves::Refused, 0, false}),
    [](const auto &row) { return std::string(row.param.name); });

// On screen means a part a pointer can grab, 24 by 24 px, on one screen; a stored place without one
// starts at the default place.
struct GraspCase {
    const char *name;
    int left, top;  // pixels
    bool kept;
};

class GraspTest : public SettingsTest, public ::testing::WithParamInterface<GraspCase> {};

TEST_P(GraspTest, DecidesWhetherAStoredPlaceIsKept)
{
    const GraspCase &c = GetParam();
    WriteFile(iniPath,
              QString::fromUtf8("[位置]\nよこ=%1\nたて=%2\n").arg(c.left * 15).arg(c.top * 15).toUtf8());
    start();
    EXPECT_EQ(place().place(),
              c.kept ? QPointF(c.left, c.top) : QPointF(PixelsOfTwips(200), PixelsOfTwips(200)));
}

// The screen is 800 px wide and the window 204 by 104. A left of 776 leaves columns 776 to 799,
// which is 24; a top of 24 - 104 = -80 leaves the lowest 24 rows. The corner case shows 14 by 14
// px, too little both ways.
INSTANTIATE_TEST_SUITE_P(Places, GraspTest,
                         ::testing::Values(GraspCase{"AllOn", 100, 100, true},
                                           GraspCase{"24PxInAtTheRight", 800 - 24, 100, true},
                                           GraspCase{"23PxInAtTheRight", 800 - 23, 100, false},
                                           GraspCase{"TwoPxInAtTheRight", 800 - 2, 100, false},
                                           GraspCase{"24PxInAtTheTop", 100, 24 - 104, true},
                                           GraspCase{"23PxInAtTheTop", 100, 23 - 104, false},
                                           GraspCase{"OnlyACornerOn", -190, -90, false}),
                         [](const auto &row) { return std::string(row.param.name); });

// A screen gone while the clock runs: the clock comes back whole on the nearest screen that is left,
// and that place is saved; a change that leaves it reachable moves nothing.
TEST_F(SettingsTest, AScreenGoneBringsTheClockBackToTheNearestScreen)
{
    fakes.windowSystem.screens = {QRect(0, 0, 800, 600), QRect(800, 0, 1024, 768)};
    WriteFile(iniPath, QString::fromUtf8("[位置]\nよこ=%1\nたて=%2\n").arg(1500 * 15).arg(650 * 15).toUtf8());
    ClockWindow &f = start();
    ASSERT_EQ(place().place(), QPointF(1500, 650));
    ASSERT_TRUE(fakes.windowSystem.screensChanged) << "the window did not ask to hear of screen changes";

    fakes.windowSystem.screens = {QRect(0, 0, 800, 600), QRect(800, 0, 1024, 700)};
    fakes.windowSystem.screensChanged();
    EXPECT_EQ(place().place(), QPointF(1500, 650)) << "moved while still reachable";
    EXPECT_EQ(stored("位置", "よこ"), QString::number(1500 * 15));

    fakes.windowSystem.screens = {QRect(0, 0, 800, 600)};
    fakes.windowSystem.screensChanged();
    EXPECT_EQ(place().place(), QPointF(800 - 204, 600 - 104));
    EXPECT_EQ(f.pos(), QPoint(800 - 204, 600 - 104));
    EXPECT_EQ(stored("位置", "よこ"), QString::number((800 - 204) * 15));
    EXPECT_EQ(stored("位置", "たて"), QString::number((600 - 104) * 15));
}
