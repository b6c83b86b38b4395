// Wherever the start values came from, the first write keeps all of that file, and the next start
// finds the window where it was left: one settings file for reading and writing, real files on disk.
#include "clock_window_fixture.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

// A comment, another section, Shift_JIS and CRLF: all of it must outlive the first write.
QByteArray StartFile(const char *left, const char *top, const char *alwaysTop)
{
    // Builds both the start file and the expected one, so a byte comparison shows that just the
    // filled-in values differ.
    const QString text =
        QString::fromUtf8("; 自分の時計\r\n[位置]\r\nよこ=%1\r\nたて=%2\r\n\r\n[ウインドウ]\r\n"
                          "値=%3\r\n[メモ]\r\n色=赤\r\n")
            .arg(left, top, alwaysTop);
    QStringEncoder toShiftJis("Shift_JIS");
    return toShiftJis.encode(text);
}

// A file that cannot be opened gives a marker that differs from any start file, so a missing file
// fails the comparison.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// Creates the parent folders, since the user and system ones do not exist yet. A failed ASSERT
// leaves this helper, not the calling test.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Lists hidden entries as well, so a leftover temporary or dot file shows up when two listings are
// compared.
QStringList FilesIn(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Where the start values lie. SetUp turns each one into a file to read, startPath, and a file the
// first write must go to, writtenPath.
enum class Origin {
    UnwritableFolder,
    SystemFileOfAnInstall,
    SystemFileWithNoConfigDirs,  // XDG_CONFIG_DIRS unset: the system's default folder
    OtherLetterCase,
    OrdinaryFile
};

struct StartPlace {
    std::string name;
    Origin origin;
};

struct FirstWrite {
    std::string name;
    bool drag;  // else a click on the switch
};

// Found by argument-dependent lookup, so these stay in the namespace of the types; a failure then
// prints the row's name, not its bytes.
void PrintTo(const StartPlace &row, std::ostream *os) { *os << row.name; }
void PrintTo(const FirstWrite &row, std::ostream *os) { *os << row.name; }

class StartFileTest : public ClockWindowTest,
                      public testing::WithParamInterface<std::tuple<StartPlace, FirstWrite>> {
protected:
    QTemporaryDir root;
    QString program;  // the executable's directory
    QString startPath;
    QString writtenPath;

    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        program = root.filePath("bin");
        ASSERT_TRUE(QDir().mkpath(program));
        qputenv("XDG_CONFIG_HOME", root.filePath("home").toUtf8());
        qputenv("XDG_CONFIG_DIRS", (root.filePath("none") + ':' + root.filePath("xdg")).toUtf8());
        const QString userFile = root.filePath("home/kiro-clock/kiro-clock.ini");
        switch (std::get<0>(GetParam()).origin) {
        case Origin::UnwritableFolder:
            startPath = program + "/kiro-clock.ini";
            writtenPath = userFile;
            break;
        case Origin::SystemFileOfAnInstall:
            startPath = root.filePath("xdg/kiro-clock/kiro-clock.ini");
            writtenPath = userFile;
            // Beside an installed program a file is no longer read.
            WriteFile(program + "/kiro-clock.ini", StartFile("600", "600", "True"));
            break;
        case Origin::SystemFileWithNoConfigDirs:
            qunsetenv("XDG_CONFIG_DIRS");
            systemConfigFolder = root.filePath("etc-xdg");
            startPath = root.filePath("etc-xdg/kiro-clock/kiro-clock.ini");
            writtenPath = userFile;
            break;
        case Origin::OtherLetterCase: startPath = writtenPath = program + "/Kiro-Clock.INI"; break;
        case Origin::OrdinaryFile: startPath = writtenPath = program + "/kiro-clock.ini"; break;
        }
        WriteFile(startPath, StartFile("3000", "1500", "False"));
        if (std::get<0>(GetParam()).origin == Origin::UnwritableFolder)
            QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
        placeProgram(fakes);
    }
    void TearDown() override
    {
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CONFIG_DIRS");
    }

    void placeProgram(fake::Platform &platform)
    {
        platform.location.dir = program;
        platform.location.name = "kiro-clock";
        const Origin origin = std::get<0>(GetParam()).origin;
        if (origin == Origin::SystemFileOfAnInstall || origin == Origin::SystemFileWithNoConfigDirs)
            platform.location.installDir = program;
    }
    ClockWindow &start() { return window(); }
};

TEST_P(StartFileTest, FirstWriteKeepsTheStartFileAndTheNextStartFindsIt)
{
    const bool drag = std::get<1>(GetParam()).drag;
    const QByteArray startBytes = ReadFile(startPath);
    const QStringList besideProgram = FilesIn(program);

    start();
    ASSERT_EQ(leftTwips(), 3000);
    ASSERT_EQ(topTwips(), 1500);
    ASSERT_FALSE(place().topmost());
    if (drag) {
        pressBackground();
        movePointer(AtTwips(300, 300));
        movePointer(AtTwips(450, 600));
        releaseBackground();
    } else {
        clickLabel("topmostSwitch");
    }

    const QByteArray expected = drag ? StartFile("3150", "1800", "False") : StartFile("3000", "1500", "True");
    EXPECT_EQ(ReadFile(writtenPath), expected);
    if (startPath != writtenPath) {
        EXPECT_EQ(ReadFile(startPath), startBytes);
    }
    EXPECT_EQ(FilesIn(program), besideProgram);  // no second file beside the program

    fake::Platform restarted;
    placeProgram(restarted);
    ClockWindow &again = restart();
    EXPECT_EQ(leftTwips(), drag ? 3150 : 3000);
    EXPECT_EQ(topTwips(), drag ? 1800 : 1500);
    EXPECT_EQ(place().topmost(), !drag);
    EXPECT_EQ(LabelOf(again, "topmostSwitch")->caption(), drag ? "Default" : "Always Top");
    EXPECT_EQ(restarted.topmostBand.calls, std::vector<bool>{!drag});
    closeWindow();  // before the services it was made on go
}

const StartPlace kStartPlaces[] = {
    {"UnwritableFolderWithAFile", Origin::UnwritableFolder},
    {"InstallFolderWithASystemFile", Origin::SystemFileOfAnInstall},
    {"InstallWithNoConfigDirsReadsTheSystemDefault", Origin::SystemFileWithNoConfigDirs},
    {"OtherLetterCaseBesideAWritableProgram", Origin::OtherLetterCase},
    {"OrdinaryFile", Origin::OrdinaryFile},
};
const FirstWrite kFirstWrites[] = {{"BackgroundPressAndRelease", true}, {"AlwaysTopClick", false}};

// Five places by two first writes give ten tests, named like OrdinaryFile_AlwaysTopClick.
INSTANTIATE_TEST_SUITE_P(Places, StartFileTest,
                         testing::Combine(testing::ValuesIn(kStartPlaces), testing::ValuesIn(kFirstWrites)),
                         [](const auto &row) {
                             return std::get<0>(row.param).name + "_" + std::get<1>(row.param).name;
                         });

}  // namespace
