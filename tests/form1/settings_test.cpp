// The settings file on disk, the always-on-top switch and dragging, on the real INI layer.
#include "form1_fixture.h"
#include "main_window/vb_units.h"
#include "settings/module1.h"
#include "settings/module2.h"

#include <QTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so tests that care whether it exists ask
    // QFile::exists.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace

// Gives each test its own program directory and user config directory, both removed with the
// fixture, so that no settings carry over between tests.
class SettingsTest : public Form1Test {
protected:
    QTemporaryDir dir;
    QTemporaryDir config;
    QString iniPath;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Qt looks up the user's config directory through this variable, so it has to be set
        // before the settings are loaded.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        fakes.location.dir = dir.path();
        fakes.location.name = "kiro-clock";
        iniPath = dir.filePath("kiro-clock.ini");
    }
    // The variable belongs to the whole process and would otherwise name a deleted directory in
    // later tests.
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    // Loads the settings before handing out the form, so the INI file and fakes.location must be
    // ready before this call.
    Form1 &start()
    {
        LoadSettings();
        return Form1::Instance();
    }
    // Releases where it pressed, with no move between, so the place is saved but not changed.
    void pressAndRelease(Form1 &f, int button = 1)
    {
        f.Form_MouseDown(button, 0, 300, 300);
        f.Form_MouseUp(button, 0, 300, 300);
    }
    QString stored(const char *section, const char *key)
    {
        // No test expects "<missing>", so a key that was not written fails its comparison.
        return GetIniString(QString::fromUtf8(section), QString::fromUtf8(key), "<missing>");
    }
};

TEST_F(SettingsTest, FirstRunUsesDefaultsAndWritesNothingUntilARelease)
{
    Form1 &f = start();
    EXPECT_EQ(f.Left(), 200);
    EXPECT_EQ(f.Top(), 200);
    // Left and Top are in twips, 15 to the pixel: 200 / 15 is 13.33, which lands on pixel 13.
    EXPECT_EQ(f.pos(), QPoint(13, 13));
    EXPECT_EQ(f.Label3->Caption(), "Default");
    EXPECT_FALSE(AlwaysTop);
    // Loading applies the switch once, even when it is off.
    EXPECT_EQ(fakes.topmost.calls, std::vector<bool>{false});
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(QFile::exists(iniPath));

    pressAndRelease(f);
    // Compares the whole file, so section order, key order and line ends count too.
    EXPECT_EQ(ReadFile(iniPath),
              QString::fromUtf8("[位置]\nよこ=200\nたて=200\n[ウインドウ]\n値=False\n").toUtf8());
}

// One INI file and the state it must lead to; a key the file leaves out is expected at its default
// of 200, 200 or False.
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
    Form1 &f = start();
    EXPECT_EQ(f.Left(), c.left) << c.file;
    EXPECT_EQ(f.Top(), c.top) << c.file;
    EXPECT_EQ(AlwaysTop, c.topmost) << c.file;
    EXPECT_EQ(f.Label3->Caption(), c.topmost ? "Always Top" : "Default");
    EXPECT_EQ(fakes.topmost.calls, std::vector<bool>{c.topmost});
}

// Fractions are cut toward zero, so -45.7 gives -45 and 12.7 gives 12. True matches in any case,
// and so does 1, while "yes" counts as false. Text that is no number gives 0, but an empty value
// gives the default 200. A place of -1500, -750 is 100 px left of and 50 px above the origin,
// which still leaves part of the window in view.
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
    // The comment line and the place must survive both rewrites, with the new section added after
    // them.
    WriteFile(iniPath, QString::fromUtf8("; mine\n[位置]\nよこ=300\nたて=450\n").toUtf8());
    Form1 &f = start();
    clickLabel(f.Label3);
    EXPECT_TRUE(AlwaysTop);
    EXPECT_EQ(f.Label3->Caption(), "Always Top");
    EXPECT_EQ(stored("ウインドウ", "値"), "True");
    clickLabel(f.Label3);
    EXPECT_FALSE(AlwaysTop);
    EXPECT_EQ(f.Label3->Caption(), "Default");
    // The first false comes from loading, the other two from the clicks.
    EXPECT_EQ(fakes.topmost.calls, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(ReadFile(iniPath),
              QString::fromUtf8("; mine\n[位置]\nよこ=300\nたて=450\n[ウインドウ]\n値=False\n").toUtf8());
}

struct DragButton {
    const char *name;
    int button;
};

class DragTest : public SettingsTest, public ::testing::WithParamInterface<DragButton> {
protected:
    // Checks one whole drag against the place where it began, so it can run again from wherever
    // the last one ended.
    void dragAndRelease(Form1 &f)
    {
        const int button = GetParam().button;
        const float left = f.Left(), top = f.Top();
        f.Form_MouseDown(button, 0, 150, 150);
        f.Form_MouseMove(button, 0, 150, 150);  // takes the anchor, moves nothing
        EXPECT_EQ(f.Left(), left);
        // The pointer moved 20 px right and 10 px down; the window follows, so the next
        // report inside it is the anchor again.
        f.Form_MouseMove(button, 0, 450, 300);
        EXPECT_EQ(f.Left(), left + 300);
        EXPECT_EQ(f.Top(), top + 150);
        // Still measured from the anchor at 150, 150: 135 is 15 less, taking left from +300 to
        // +285, and 165 is 15 more, taking top from +150 to +165.
        f.Form_MouseMove(button, 0, 135, 165);
        EXPECT_EQ(f.Left(), left + 285);
        EXPECT_EQ(f.Top(), top + 165);
        f.Form_MouseUp(button, 0, 150, 150);
        EXPECT_FALSE(f.MouseHeld);
        // An anchor kept past the release would make the next drag jump by the distance between
        // the two presses.
        EXPECT_FALSE(f.DragAnchored);
        EXPECT_EQ(stored("位置", "よこ"), SingleText(f.Left()));
        EXPECT_EQ(stored("位置", "たて"), SingleText(f.Top()));
    }
};

TEST_P(DragTest, MovesByThePointerTravelAndSavesOnRelease)
{
    Form1 &f = start();
    {
        SCOPED_TRACE("first drag");
        dragAndRelease(f);
    }
    {
        SCOPED_TRACE("second drag, from where the first left the window");
        dragAndRelease(f);
    }
    // Each drag nets 285 and 165 twips, so the window ends at 770, 530, which is pixel 51, 35.
    EXPECT_EQ(f.pos(), QPoint(TwipsToPixels(f.Left()), TwipsToPixels(f.Top())));
    // With no button held, moves only acknowledge alarms.
    const float left = f.Left();
    f.Form_MouseMove(0, 0, 900, 900);
    EXPECT_EQ(f.Left(), left);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DragTest,
                         ::testing::Values(DragButton{"Left", 1}, DragButton{"Right", 2},
                                           DragButton{"Middle", 4}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(SettingsTest, NegativePlacesAreWrittenWithTheirSign)
{
    Form1 &f = start();
    f.Form_MouseDown(1, 0, 100, 100);
    f.Form_MouseMove(1, 0, 100, 100);
    // The travel is -4000 and -3500 from the anchor; added to 200 that makes -3800 and -3300.
    f.Form_MouseMove(1, 0, -3900, -3400);
    f.Form_MouseUp(1, 0, 0, 0);
    EXPECT_EQ(stored("位置", "よこ"), "-3800");
    EXPECT_EQ(stored("位置", "たて"), "-3300");
}

TEST_F(SettingsTest, FirstReleaseOfTwoButtonsEndsTheDrag)
{
    Form1 &f = start();
    f.Form_MouseDown(1, 0, 100, 100);
    f.Form_MouseDown(2, 0, 100, 100);
    // The button argument is a mask here: 3 is button 1 and button 2 held together.
    f.Form_MouseMove(3, 0, 100, 100);
    f.Form_MouseMove(3, 0, 130, 100);
    EXPECT_EQ(f.Left(), 230);
    f.Form_MouseUp(1, 0, 100, 100);
    EXPECT_EQ(stored("位置", "よこ"), "230");
    // Button 2 is still down, but the first release has ended the drag, so this move must not
    // shift the window.
    f.Form_MouseMove(2, 0, 400, 100);
    EXPECT_EQ(f.Left(), 230);
    // With the file gone, the value read below can come just from the second release.
    QFile::remove(iniPath);
    f.Form_MouseUp(2, 0, 400, 100);
    EXPECT_EQ(stored("位置", "よこ"), "230");  // saved again
}

struct ControlPress {
    const char *name;
    // The parameters are built before the test has a form, so each case carries a function that
    // picks its control later.
    QWidget *(*control)(const Form1 &);
};

class ControlPressTest : public SettingsTest, public ::testing::WithParamInterface<ControlPress> {};

TEST_P(ControlPressTest, StartsNoDrag)
{
    Form1 &f = start();
    const QPoint at = GetParam().control(f)->mapTo(&f, QPoint(2, 2));
    QTest::mousePress(f.windowHandle(), Qt::LeftButton, {}, at);
    // On the background this 20 px move would drag the window by 300 twips.
    QTest::mouseMove(f.windowHandle(), at + QPoint(20, 20));
    QTest::mouseRelease(f.windowHandle(), Qt::LeftButton, {}, at + QPoint(20, 20));
    EXPECT_FALSE(f.MouseHeld);
    EXPECT_EQ(f.Left(), 200);
    // A release that ends a background press writes the file, so its absence shows the form did
    // not handle the press as its own.
    EXPECT_FALSE(QFile::exists(iniPath));
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ControlPressTest,
    ::testing::Values(ControlPress{"Label1Caption", [](const Form1 &f) -> QWidget * { return f.Label1; }},
                      ControlPress{"Label4CL", [](const Form1 &f) -> QWidget * { return f.Label4; }},
                      ControlPress{"Picture3Colon",
                                   [](const Form1 &f) -> QWidget * { return f.Picture3[0]; }},
                      ControlPress{"Image1SecondsTens", [](const Form1 &f) -> QWidget * { return f.Image1; }},
                      ControlPress{"Picture9Am", [](const Form1 &f) -> QWidget * { return f.Picture9; }}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(SettingsTest, ThePlaceOfAHiddenControlIsBackground)
{
    Form1 &f = start();
    // Label6 is hidden in clock mode, and Qt gives a hidden widget no mouse events, so the form
    // gets the press.
    QTest::mousePress(f.windowHandle(), Qt::LeftButton, {}, f.Label6->mapTo(&f, QPoint(2, 2)));
    EXPECT_TRUE(f.MouseHeld);
    QTest::mouseRelease(f.windowHandle(), Qt::LeftButton, {}, f.Label6->mapTo(&f, QPoint(2, 2)));
    EXPECT_TRUE(QFile::exists(iniPath));
}

TEST_F(SettingsTest, CapitalsInTheProgramNameGiveALowerCaseFile)
{
    fakes.location.name = "KiroClock";
    Form1 &f = start();
    // Moves the window off the default 200, so that reading 600 back proves the file was used.
    f.setLeft(600);
    pressAndRelease(f);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kiroclock.ini"});
    fake::Platform again;
    // The new Platform has its own location, which must name the same directory and program for
    // the file to be found again.
    again.location.dir = dir.path();
    again.location.name = "KiroClock";
    EXPECT_EQ(start().Left(), 600);
}

TEST_F(SettingsTest, UnwritableProgramDirectoryUsesTheUserConfigDirectory)
{
    const QString appDir = dir.filePath("missing/bin");  // cannot be written: it does not exist
    fakes.location.dir = appDir;
    Form1 &f = start();
    pressAndRelease(f);
    const QString userFile = config.filePath("kiro-clock/kiro-clock.ini");
    EXPECT_TRUE(QFile::exists(userFile));
    // The fallback of -1 tells a stored 200 from a missing key, which the default place could not.
    EXPECT_EQ(GetIniInt(QString::fromUtf8("位置"), QString::fromUtf8("よこ"), -1), 200);
}

TEST_F(SettingsTest, InstalledProgramUsesTheUserConfigDirectory)
{
    // The directory itself can be written; it is the match with installDir that sends the file
    // elsewhere.
    fakes.location.installDir = dir.path();  // the program runs from where it was installed
    pressAndRelease(start());
    EXPECT_TRUE(QFile::exists(config.filePath("kiro-clock/kiro-clock.ini")));
    EXPECT_FALSE(QFile::exists(iniPath));
}

TEST_F(SettingsTest, ReadOnlyProgramDirectoryReadsBesideItUntilTheUserFileExists)
{
    WriteFile(iniPath, QString::fromUtf8("[位置]\nよこ=900\n").toUtf8());
    // Reading and entering stay allowed, so the file beside the program can still be loaded.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    Form1 &f = start();
    EXPECT_EQ(f.Left(), 900);
    pressAndRelease(f);
    EXPECT_TRUE(QFile::exists(config.filePath("kiro-clock/kiro-clock.ini")));
    // Write permission must come back, or the temporary directory could not delete its contents.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(SettingsTest, UnwritableFileFailsQuietly)
{
    QDir().mkdir(iniPath);  // a directory where the file should be
    Form1 &f = start();
    EXPECT_EQ(f.Left(), 200);
    f.Form_MouseDown(1, 0, 0, 0);
    f.Form_MouseMove(1, 0, 0, 0);
    // The drag and the click below must still take effect in memory, 200 + 150 = 350, though
    // neither can be stored.
    f.Form_MouseMove(1, 0, 150, 0);
    f.Form_MouseUp(1, 0, 150, 0);
    clickLabel(f.Label3);
    EXPECT_EQ(f.Left(), 350);
    EXPECT_TRUE(AlwaysTop);
    // A failed write is reported by the return value 0.
    EXPECT_EQ(WriteIniString("a", "b", "c"), 0);
}
