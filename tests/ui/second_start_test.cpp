// A start claims the settings file it will write, and a later start brings the loaded window forward.
#include "app/second_start.h"
#include "clock_window_fixture.h"

#include <QFile>
#include <QTemporaryDir>

class SecondStartTest : public ClockWindowTest {
protected:
    QTemporaryDir program, config;
    void SetUp() override
    {
        ASSERT_TRUE(program.isValid() && config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        fakes.location.dir = program.path();
    }
    void TearDown() override
    {
        QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qunsetenv("XDG_CONFIG_HOME");
    }
};

// Beside a program in a folder it cannot write, the file read first is not the one written: two
// clocks there would share the written one, so that is the one claimed.
TEST_F(SecondStartTest, ClaimsTheFileItWritesAndALaterStartActivatesTheLoadedWindow)
{
    QFile beside(program.filePath("kiro-clock.ini"));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    ASSERT_TRUE(QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner));

    const SettingsFiles settings({program.path(), "kiro-clock", fakes.location.installDir});
    QWidget *shown = nullptr;
    EXPECT_EQ(HandOverToRunningClock(settings.pathForWriting(), [&shown] { return shown; }), std::nullopt);
    ASSERT_EQ(fakes.singleInstance.claimedPaths.size(), 1u);
    EXPECT_EQ(fakes.singleInstance.claimedPaths[0], config.filePath("kiro-clock/kiro-clock.ini"));

    ASSERT_TRUE(fakes.singleInstance.onLaterStart);
    fakes.singleInstance.onLaterStart();  // before the window is made: nothing to bring forward
    EXPECT_TRUE(fakes.windowSystem.activations.empty());
    shown = &window();
    fakes.singleInstance.onLaterStart();
    fakes.singleInstance.onLaterStart();
    EXPECT_EQ(fakes.windowSystem.activations, (std::vector<QWidget *>{shown, shown}));
}
