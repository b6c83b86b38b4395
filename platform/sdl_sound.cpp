#include "platform/sdl_sound.h"
#include "platform/config.h"
#include "platform/platform.h"
#include "platform/sdl_library.h"
#include "platform/sound_clip.h"
#include "platform/voice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace platform {

namespace {

std::atomic<int> openDevices{0};

// How long past its length a synchronous play waits for a device that has stopped pulling.
constexpr std::chrono::seconds kStallAllowance{2};
// About 23 ms per callback: a cut or a stop is heard at once.
constexpr Uint16 kCallbackFrames = 1024;

// A bare name is looked for where the clock runs, beside the program, in the data folder of the
// prefix the program sits in (an install into any prefix, a package unpacked anywhere), and last
// in the data folder it was built for.
QString locate(const QString &name)
{
    if (name.isEmpty())
        return {};
    if (name.contains(QLatin1Char('/')))
        return QFileInfo(name).isFile() ? name : QString();
    QStringList folders{QDir::currentPath()};
    if (QCoreApplication::instance()) {
        const QString programFolder = QCoreApplication::applicationDirPath();
        folders << programFolder << programFolder + QStringLiteral("/../share/kiro-clock");
    }
    folders << QStringLiteral(KIRO_DATA_DIR);
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}

// Without a sound card ALSA writes eight lines to the terminal for every device SDL fails to
// open. SDL loads ALSA itself, at run time; loading the same library first and giving it a
// handler that drops the messages needs no link against it, and does nothing where it is
// missing. The library stays loaded, as SDL keeps using it.
void silenceAlsa()
{
    const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
    if (!driver.isEmpty() && !driver.contains("alsa"))
        return;
    static const bool silenced = [] {
        void *alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa)
            return false;
        using Handler = void (*)(const char *, int, const char *, int, const char *, ...);
        using SetHandler = int (*)(Handler);
        const auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        return setHandler && setHandler(&ignoreAlsaError) == 0;
    }();
    (void)silenced;
}

Clip clipFor(const QString &fileName)
{
    const QString path = locate(fileName);
    Clip clip = path.isEmpty() ? Clip() : loadWavClip(path);
    return clip.empty() ? defaultTone() : clip;
}

class SdlSound final : public Sound {
public:
    ~SdlSound() override
    {
        {
            std::lock_guard lock(deviceMutex);
            voice.stop();
            closeDevice();
        }
        voice.shutdown();
        if (closer.joinable())
            closer.join();
        if (audio == Audio::Ready)
            Sdl()->QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool play(const QString &fileName, Repeat repeat, Wait wait) override
    {
        // A null name only stops.
        if (fileName.isNull()) {
            std::lock_guard lock(deviceMutex);
            voice.stop();
            return true;
        }
        const bool async = wait == Wait::No;
        const bool loop = async && repeat == Repeat::Loop;  // a waited loop would never return
        Clip clip = clipFor(fileName);
        const auto length = clipLength(clip);

        uint64_t ticket;
        Voice::Clock::time_point started;
        {
            std::lock_guard lock(deviceMutex);
            // Ready before the device opens: SDL's thread starts pulling at once.
            ticket = voice.play(std::move(clip), loop);
            if (openDevice()) {
                Sdl()->PauseAudioDevice(device, 0);
            } else {
                // No device: the sound "plays" silently, with the same timing.
                ticket = voice.stop();
            }
            started = Voice::Clock::now();
        }
        if (!async)
            voice.awaitEnd(ticket, started + length, started + length + kStallAllowance);
        return true;
    }

    void stopAll() override
    {
        std::lock_guard lock(deviceMutex);
        voice.stop();
        closeDevice();
    }

private:
    enum class Audio { NotTried, Ready, Failed };

    bool initAudio()
    {
        if (audio == Audio::NotTried) {
            const SdlLibrary *sdl = Sdl();
            if (!sdl) {
                audio = Audio::Failed;
                return false;
            }
            // SDL's own handlers would swallow SIGTERM and SIGINT.
            sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            sdl->SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "KIRO-CLOCK");
            silenceAlsa();
            audio = sdl->InitSubSystem(SDL_INIT_AUDIO) == 0 ? Audio::Ready : Audio::Failed;
            // Nobody reads SDL's event queue here; keep hot-plug notices out of it.
            if (audio == Audio::Ready) {
                sdl->EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
                sdl->EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
            }
        }
        return audio == Audio::Ready;
    }

    // With deviceMutex held. SDL opens it paused.
    bool openDevice()
    {
        // A device lost meanwhile (the sound server went away) is opened afresh.
        if (device && Sdl()->GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED)
            closeDevice();
        if (device)
            return true;
        if (!initAudio())
            return false;
        SDL_AudioSpec wanted{};
        wanted.freq = kSoundDeviceRate;
        wanted.format = kSoundDeviceFormat;
        wanted.channels = kSoundDeviceChannels;
        wanted.samples = kCallbackFrames;
        wanted.callback = &Voice::fill;
        wanted.userdata = &voice;
        // No allowed changes: SDL converts to whatever the hardware wants.
        device = Sdl()->OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (!device)
            return false;
        ++openDevices;
        voice.setDeviceOpen(true);
        if (!closer.joinable())
            closer = std::thread([this] {
                pthread_setname_np(pthread_self(), "kiro-sound");
                closeWhenIdle();
            });
        return true;
    }

    // With deviceMutex held, never with the voice's lock: closing waits for SDL's audio thread.
    void closeDevice()
    {
        if (!device)
            return;
        Sdl()->CloseAudioDevice(device);
        device = 0;
        --openDevices;
        voice.setDeviceOpen(false);
    }

    // Runs on its own thread, asleep except when a sound has just ended.
    void closeWhenIdle()
    {
        while (voice.awaitIdleDevice()) {
            std::lock_guard lock(deviceMutex);
            if (voice.idle())
                closeDevice();
        }
    }

    std::mutex deviceMutex;
    Voice voice;
    SDL_AudioDeviceID device = 0;
    Audio audio = Audio::NotTried;
    std::thread closer;
};

}  // namespace

bool SdlSoundDeviceRunning() { return openDevices > 0; }

template <> Sound *makeReal<Sound>() { return new SdlSound; }

}  // namespace platform
