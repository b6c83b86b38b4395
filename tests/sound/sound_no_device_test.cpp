// The sound layer when there is no device to play on: the calls keep their timing and return.
#include "sound_test_env.h"

#include <gtest/gtest.h>
#include <optional>

using namespace soundtest;
using platform::SND_ASYNC;
using platform::SND_LOOP;
using platform::SND_SYNC;

namespace {

struct NoDevice {
    const char *label;
    const char *driver;
    const char *diskFile; // for the disk driver: where it cannot write
};

struct SyncFile {
    const char *label;
    const char *name;                                // a built sound, or a missing one
    std::optional<std::chrono::milliseconds> length; // none: end.wav's, measured before the tests
};

void PrintTo(const NoDevice &d, std::ostream *os)
{
    *os << d.label;
}
void PrintTo(const SyncFile &f, std::ostream *os)
{
    *os << f.label;
}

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
    const auto length = f.length.value_or(endLength);
    const auto before = SteadyClock::now();
    EXPECT_TRUE(sound->sndPlaySoundA(f.name, SND_SYNC));
    EXPECT_GE(SteadyClock::now() - before, length - 30ms);
    EXPECT_FALSE(platform::SdlSoundDeviceRunning());
}

TEST_P(WithoutDevice, AsyncAndLoopReturnWithoutOpeningAnything)
{
    const SyncFile &f = std::get<1>(GetParam());
    EXPECT_TRUE(sound->sndPlaySoundA(f.name, SND_ASYNC | SND_LOOP));
    EXPECT_TRUE(sound->sndPlaySoundA(f.name, SND_ASYNC));
    sound->StopAll();
    EXPECT_FALSE(platform::SdlSoundDeviceRunning());
    EXPECT_FALSE(sdlAudioThreadAlive());
}

const NoDevice devices[] = {
    {"UnknownDriver", "nonexistent", ""},
    {"DeviceWillNotOpen", "disk", "/nonexistent-folder/heard.raw"},
};

const SyncFile syncFiles[] = {
    {"EndWav", "end.wav", std::nullopt},
    {"MissingFile", "no-such-sound.wav", std::chrono::milliseconds(platform::kDefaultToneMilliseconds)},
};

INSTANTIATE_TEST_SUITE_P(Cases, WithoutDevice,
                         ::testing::Combine(::testing::ValuesIn(devices), ::testing::ValuesIn(syncFiles)),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param).label) + std::get<1>(row.param).label;
                         });

} // namespace
