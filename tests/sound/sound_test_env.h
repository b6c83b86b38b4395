#pragma once
// What the sound tests share: the built sound files, the device's state, and where the disk
// driver's stream lands.
#include "platform/platform.h"
#include "platform/sdl_sound.h"
#include "wav_test_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <thread>

namespace soundtest {

using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

inline QString builtSound(const char *name) { return QStringLiteral(KIRO_SOUND_FILES_DIR "/") + name; }

inline Pcm builtSamples(const char *name)
{
    const auto wav = parseWav(readAll(builtSound(name)));
    return wav && wav->rate == platform::kSoundDeviceRate && wav->channels == 1 ? wav->samples : Pcm();
}

inline std::chrono::milliseconds lengthOf(const Pcm &pcm)
{
    return std::chrono::milliseconds(int64_t(pcm.size()) * 1000 / platform::kSoundDeviceRate);
}

// SDL names its playback threads SDLAudioP<n>.
inline bool sdlAudioThreadAlive()
{
    for (const QString &task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (readAll(QStringLiteral("/proc/self/task/%1/comm").arg(task)).startsWith("SDLAudio"))
            return true;
    return false;
}

// SDL's thread names itself a moment after the device opens.
inline bool sdlAudioThreadAppears()
{
    const auto giveUp = SteadyClock::now() + 10s;
    while (!sdlAudioThreadAlive() && SteadyClock::now() < giveUp)
        std::this_thread::sleep_for(1ms);
    return sdlAudioThreadAlive();
}

// False if the device is still open after a generous while: that is a hang, not slowness.
inline bool waitUntilDeviceClosed()
{
    const auto giveUp = SteadyClock::now() + 20s;
    while (platform::SdlSoundDeviceRunning() && SteadyClock::now() < giveUp)
        std::this_thread::sleep_for(5ms);
    return !platform::SdlSoundDeviceRunning();
}

inline std::unique_ptr<platform::Sound> makeSound()
{
    return std::unique_ptr<platform::Sound>(platform::makeReal<platform::Sound>());
}

}  // namespace soundtest
