// The sound layer when there is no device to play on: the calls keep their timing and return.
#include "sound_test_env.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

using namespace soundtest;
using platform::Repeat;
using platform::Wait;

namespace {

// Makes the layer play where no device can be opened and checks that a synchronous call still
// takes the sound's length, that other calls return, and that no device counts as open afterwards.
// WithoutDevice combines each unusable SDL setup with a built and a missing sound.
// AlsaWithoutDevice runs SDL's ALSA driver on an empty configuration and also captures stderr.
// Both set the environment before they make the layer.
struct NoDevice {
    const char *label;
    const char *driver;
    const char *diskFile;  // for the disk driver: where it cannot write
};

struct SyncFile {
    const char *label;
    const char *name;                                 // a built sound, or a missing one
    std::optional<std::chrono::milliseconds> length;  // none: end.wav's, measured before the tests
};

void PrintTo(const NoDevice &d, std::ostream *os) { *os << d.label; }
void PrintTo(const SyncFile &f, std::ostream *os) { *os << f.label; }

class WithoutDevice : public ::testing::TestWithParam<std::tuple<NoDevice, SyncFile>> {
protected:
    static void SetUpTestSuite()
    {
        // Played by bare name, found beside the built program.
        QDir::setCurrent(QStringLiteral(KIRO_SOUND_FILES_DIR));
        const Pcm end = builtSamples("end.wav");
        ASSERT_FALSE(end.empty()) << "end.wav missing or not in the device format";
        endLength = lengthOf(end);
    }
    void SetUp() override
    {
        const NoDevice &d = std::get<0>(GetParam());
        // Both variables are set for each row, so none inherits a value from the row before.
        qputenv("SDL_AUDIODRIVER", d.driver);
        qputenv("SDL_DISKAUDIOFILE", d.diskFile);
        sound = makeSound();
    }
    std::unique_ptr<platform::Sound> sound;
    inline static std::chrono::milliseconds endLength{};
};

TEST_P(WithoutDevice, SyncPlayStillTakesTheSoundsLength)
{
    const SyncFile &f = std::get<1>(GetParam());
    // The table is built before SetUpTestSuite has measured end.wav, so that row leaves its length
    // open and gets it here.
    const auto length = f.length.value_or(endLength);
    const auto before = SteadyClock::now();
    EXPECT_TRUE(sound->play(f.name, Repeat::Once, Wait::UntilEnd));
    // Nothing is played, so the layer has to let the time pass by itself; returning at once would
    // fail here.
    EXPECT_GE(SteadyClock::now() - before, length - 30ms);
    EXPECT_FALSE(platform::SdlSoundDeviceRunning());
}

TEST_P(WithoutDevice, AsyncAndLoopReturnWithoutOpeningAnything)
{
    const SyncFile &f = std::get<1>(GetParam());
    EXPECT_TRUE(sound->play(f.name, Repeat::Loop, Wait::No));
    EXPECT_TRUE(sound->play(f.name, Repeat::Once, Wait::No));
    sound->stopAll();
    EXPECT_FALSE(platform::SdlSoundDeviceRunning());
    EXPECT_FALSE(sdlAudioThreadAlive());
}

const NoDevice devices[] = {
    {"UnknownDriver", "nonexistent", ""},
    {"DeviceWillNotOpen", "disk", "/nonexistent-folder/heard.raw"},
};

// The missing file lasts as long as the ding that would stand in for it.
const SyncFile syncFiles[] = {
    {"EndWav", "end.wav", std::nullopt},
    {"MissingFile", "no-such-sound.wav", std::chrono::milliseconds(platform::kDefaultToneMilliseconds)},
};

// Two setups with two sounds make four cases, with names such as UnknownDriverEndWav.
INSTANTIATE_TEST_SUITE_P(Cases, WithoutDevice,
                         ::testing::Combine(::testing::ValuesIn(devices), ::testing::ValuesIn(syncFiles)),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param).label) + std::get<1>(row.param).label;
                         });

// Everything the process writes to stderr meanwhile, into a file.
class StderrCapture {
public:
    explicit StderrCapture(const QString &into)
        : file(::open(QFile::encodeName(into).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600)), path(into)
    {
        // Text still buffered belongs to the old stderr and is written there before the switch.
        // The switch is made on the descriptor itself, so it also catches what libraries print.
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        ::dup2(file, STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    QByteArray text()
    {
        // Gives stderr back first, which flushes the last text into the file before it is read.
        restore();
        return readAll(path);
    }

private:
    void restore()
    {
        // saved is -1 once stderr has been given back, so the destructor does nothing after text()
        // and no descriptor is closed twice.
        if (saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        ::close(file);
        saved = -1;
    }
    int file;
    int saved = -1;
    QString path;
};

// The process's memory map lists the libraries it has loaded, including those opened at run time.
bool alsaLibraryLoaded() { return readAll(QStringLiteral("/proc/self/maps")).contains("libasound.so.2"); }

class AlsaWithoutDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // A configuration without a single PCM: no device opens, whatever cards the machine has.
        QFile config(folder.filePath("asound.conf"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.close();
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(config.fileName()));
        qputenv("SDL_AUDIODRIVER", "alsa");
        // Played by bare name, found beside the built program.
        QDir::setCurrent(QStringLiteral(KIRO_SOUND_FILES_DIR));
        const Pcm end = builtSamples("end.wav");
        ASSERT_FALSE(end.empty()) << "end.wav missing or not in the device format";
        endLength = lengthOf(end);
    }
    // The configuration file goes away with the fixture's folder, so later tests must not be
    // pointed at it.
    void TearDown() override { qunsetenv("ALSA_CONFIG_PATH"); }
    QTemporaryDir folder;
    std::chrono::milliseconds endLength{};
};

// ALSA complains on stderr about every device it cannot open; none of that reaches the terminal.
TEST_F(AlsaWithoutDevice, SoundsKeepTheirTimingAndNothingIsPrinted)
{
    QByteArray printed;
    {
        StderrCapture capture(folder.filePath("stderr.txt"));
        auto sound = makeSound();
        const auto before = SteadyClock::now();
        EXPECT_TRUE(sound->play("end.wav", Repeat::Once, Wait::UntilEnd));
        EXPECT_GE(SteadyClock::now() - before, endLength - 30ms);
        EXPECT_TRUE(sound->play("end.wav", Repeat::Loop, Wait::No));
        EXPECT_TRUE(sound->play("start.wav", Repeat::Once, Wait::No));
        // The plays above do not wait, so the failed opening may still be under way and gets time
        // to finish.
        EXPECT_TRUE(waitUntilDeviceClosed()) << "a device that failed to open counts as open";
        // The layer is destroyed while stderr is still captured, so anything printed as it shuts
        // down counts too.
        sound.reset();
        printed = capture.text();
    }
    // Without this, an empty capture would prove nothing: a driver that was never tried prints
    // nothing either.
    ASSERT_TRUE(alsaLibraryLoaded()) << "ALSA was never loaded: SDL's ALSA driver was not tried";
    EXPECT_TRUE(printed.isEmpty()) << printed.toStdString();
}

}  // namespace
