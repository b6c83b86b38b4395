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
std::atomic<bool> openPending{false};  // asked of the keeper thread, not yet done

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

std::shared_ptr<const Clip> theDefaultTone()
{
    static const auto tone = std::make_shared<const Clip>(defaultTone());
    return tone;
}

class SdlSound final : public Sound {
public:
    ~SdlSound() override
    {
        voice.shutdown();  // an open under way finishes first
        if (keeper.joinable())
            keeper.join();
        {
            std::lock_guard lock(deviceMutex);
            voice.stop();
            closeDevice();
        }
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
        std::shared_ptr<const Clip> clip = clipFor(fileName);
        const auto length = clipLength(*clip);

        if (async) {
            std::lock_guard lock(deviceMutex);
            startKeeper();
            voice.play(std::move(clip), loop);
            if (deviceUsable()) {
                Sdl()->PauseAudioDevice(device, 0);
            } else {
                // Opening can take a sound server's round trips: the keeper does it, and the
                // caller goes on at once.
                openPending = true;
                voice.wantDevice();
            }
            return true;
        }
        uint64_t ticket;
        Voice::Clock::time_point started;
        {
            std::lock_guard opening(openMutex);
            std::lock_guard lock(deviceMutex);
            startKeeper();
            // Ready before the device opens: SDL's thread starts pulling at once.
            ticket = voice.play(std::move(clip), false);
            if (deviceUsable() || install(openNewDevice())) {
                Sdl()->PauseAudioDevice(device, 0);
            } else {
                // No device: the sound "plays" silently, with the same timing.
                ticket = voice.stop();
            }
            started = Voice::Clock::now();
        }
        voice.awaitEnd(ticket, started + length, started + length + kStallAllowance);
        return true;
    }

    void stopAll() override
    {
        std::lock_guard opening(openMutex);  // an open under way finishes first
        std::lock_guard lock(deviceMutex);
        voice.stop();
        voice.openHandled();
        openPending = false;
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

    // The file's sound, decoded at its first play and kept; the ding for a missing or unreadable one.
    std::shared_ptr<const Clip> clipFor(const QString &fileName)
    {
        const QString path = locate(fileName);
        std::shared_ptr<const Clip> clip = path.isEmpty() ? nullptr : clips.clipOf(path);
        return clip && !clip->empty() ? clip : theDefaultTone();
    }

    // With deviceMutex held: open, and not lost meanwhile (the sound server went away).
    bool deviceUsable()
    {
        if (device && Sdl()->GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED)
            closeDevice();
        return device != 0;
    }

    // With openMutex held; 0 when there is none. SDL opens it paused.
    SDL_AudioDeviceID openNewDevice()
    {
        if (!initAudio())
            return 0;
        SDL_AudioSpec wanted{};
        wanted.freq = kSoundDeviceRate;
        wanted.format = kSoundDeviceFormat;
        wanted.channels = kSoundDeviceChannels;
        wanted.samples = kCallbackFrames;
        wanted.callback = &Voice::fill;
        wanted.userdata = &voice;
        // No allowed changes: SDL converts to whatever the hardware wants.
        return Sdl()->OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    }

    // With deviceMutex held, and no device installed.
    bool install(SDL_AudioDeviceID opened)
    {
        if (!opened)
            return false;
        device = opened;
        ++openDevices;
        voice.setDeviceOpen(true);
        return true;
    }

    // With deviceMutex held.
    void startKeeper()
    {
        if (!keeper.joinable())
            keeper = std::thread([this] {
                pthread_setname_np(pthread_self(), "kiro-sound");
                keepDevice();
            });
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

    // Runs on its own thread, asleep except when a sound is to start or has just ended: opens the
    // device for a play that did not wait, and closes it once nothing plays.
    void keepDevice()
    {
        for (;;) {
            const Voice::DeviceWork work = voice.awaitDeviceWork();
            if (work == Voice::DeviceWork::Quit)
                return;
            if (work == Voice::DeviceWork::Open) {
                openForPlay();
                continue;
            }
            std::lock_guard lock(deviceMutex);
            if (voice.idle())
                closeDevice();
        }
    }

    // Without deviceMutex while the device opens, so that a play meanwhile is not held up; only
    // a waited play and stopAll, which take openMutex too, wait for it.
    void openForPlay()
    {
        std::lock_guard opening(openMutex);
        voice.openHandled();
        bool wanted;
        {
            std::lock_guard lock(deviceMutex);
            wanted = !voice.idle() && !deviceUsable();
        }
        const SDL_AudioDeviceID opened = wanted ? openNewDevice() : 0;
        std::lock_guard lock(deviceMutex);
        if (wanted) {
            install(opened);
            if (!device)
                voice.stop();  // no device: silent, as a waited play would be
            else if (!voice.idle())
                Sdl()->PauseAudioDevice(device, 0);
        }
        openPending = false;
    }

    std::mutex openMutex;  // taken before deviceMutex, never after
    std::mutex deviceMutex;
    Voice voice;
    SDL_AudioDeviceID device = 0;
    Audio audio = Audio::NotTried;
    std::thread keeper;
    ClipCache clips;
};

}  // namespace

bool SdlSoundDeviceRunning() { return openDevices > 0 || openPending; }

template <> Sound *makeReal<Sound>() { return new SdlSound; }

}  // namespace platform
