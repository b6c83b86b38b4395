#include "platform/sdl_sound.h"
#include "platform/config.h"
#include "platform/platform.h"
#include "platform/sdl_library.h"
#include "platform/sound_clip.h"
#include "platform/translations.h"
#include "platform/voice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace platform {

namespace {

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

// How long a device call (SDL's init, open or close) may take before the layer gives it up and
// goes on silent: a sound server that accepts and never answers would hold it for ever.
constexpr std::chrono::seconds kCallAllowance{1};
// How long stopAll waits for the device to close: the end of the program must not wait longer.
constexpr std::chrono::milliseconds kCloseAllowance{100};

// The device and SDL's audio subsystem, kept by a thread of their own, the only one that makes an
// SDL audio call: a call that never returns holds that thread alone. The voice is how the others
// ask it, and no lock is held across a call.
class Device {
public:
    Voice voice;

    void keep()
    {
        for (;;) {
            const Voice::DeviceWork work = voice.awaitDeviceWork();
            if (work == Voice::DeviceWork::Quit)
                break;
            if (work == Voice::DeviceWork::Open)
                openForPlay();
            else
                close();
            voice.callReturned(device != 0, work);
        }
        close();
        if (audioReady)
            Sdl()->QuitSubSystem(SDL_INIT_AUDIO);
        std::lock_guard lock(doneMutex);
        done = true;
        doneChanged.notify_all();
    }

    // Tells of calls given up, one line each, from its own thread: stderr may block too.
    void watch(const QByteArray &line)
    {
        while (voice.awaitLateCall(kCallAllowance))
            std::fputs(line.constData(), stderr);
    }

    bool awaitDone(std::chrono::milliseconds allowance)
    {
        std::unique_lock lock(doneMutex);
        return doneChanged.wait_for(lock, allowance, [this] { return done; });
    }

private:
    // Tried again at each sound after a failure: the sound server may have come back.
    bool initAudio()
    {
        if (!audioReady && Sdl()) {
            const SdlLibrary *sdl = Sdl();
            // SDL's own handlers would swallow SIGTERM and SIGINT.
            sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            sdl->SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "KIRO-CLOCK");
            silenceAlsa();
            audioReady = sdl->InitSubSystem(SDL_INIT_AUDIO) == 0;
            // Nobody reads SDL's event queue here; keep hot-plug notices out of it.
            if (audioReady) {
                sdl->EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
                sdl->EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
            }
        }
        return audioReady;
    }

    // Once open the device runs until nothing plays: an idle voice is silence, and the device is
    // closed soon after.
    void openForPlay()
    {
        // Lost meanwhile (the sound server went away): open another.
        if (device && Sdl()->GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED)
            close();
        if (device || !initAudio())
            return;
        SDL_AudioSpec wanted{};
        wanted.freq = kSoundDeviceRate;
        wanted.format = kSoundDeviceFormat;
        wanted.channels = kSoundDeviceChannels;
        wanted.samples = kCallbackFrames;
        wanted.callback = &Voice::fill;
        wanted.userdata = &voice;
        // No allowed changes: SDL converts to whatever the hardware wants. SDL opens it paused.
        device = Sdl()->OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device)
            Sdl()->PauseAudioDevice(device, 0);
    }

    // Closing waits for SDL's audio thread, which takes the voice's lock: never called with it.
    void close()
    {
        if (!device)
            return;
        Sdl()->CloseAudioDevice(device);
        device = 0;
    }

    SDL_AudioDeviceID device = 0;
    bool audioReady = false;
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    bool done = false;
};

class SdlSound final : public Sound {
public:
    ~SdlSound() override
    {
        if (!threadsStarted)
            return;
        device->voice.shutdown();
        // A thread stuck in a call keeps the device alive on its own and is left to it.
        const bool done = device->awaitDone(std::chrono::seconds(2));
        for (std::thread *t : {&keeper, &watcher})
            done ? t->join() : t->detach();
    }

    bool play(const QString &fileName, Repeat repeat, Wait wait) override
    {
        // A null name only stops.
        if (fileName.isNull()) {
            device->voice.stop();
            return true;
        }
        const bool async = wait == Wait::No;
        const bool loop = async && repeat == Repeat::Loop;  // a waited loop would never return
        std::shared_ptr<const Clip> clip = clipFor(fileName);
        const auto length = clipLength(*clip);
        startThreads();
        Voice &voice = device->voice;
        const auto asked = Voice::Clock::now();
        // Ready before the device opens: SDL's thread starts pulling at once.
        uint64_t ticket = voice.play(std::move(clip), loop);
        if (async)
            return true;  // opening can take a sound server's round trips: the caller goes on
        Voice::Clock::time_point started = asked;
        switch (voice.awaitDevice(ticket, asked + kCallAllowance + kCloseAllowance)) {
        case Voice::DeviceReady::Open: started = Voice::Clock::now(); break;
        case Voice::DeviceReady::Replaced: return true;
        case Voice::DeviceReady::None:
            // No device: the sound "plays" silently, with the same timing.
            ticket = voice.stop();
            break;
        }
        voice.awaitEnd(ticket, started + length, started + length + kStallAllowance);
        return true;
    }

    void stopAll() override
    {
        device->voice.stop();
        if (threadsStarted)
            device->voice.awaitDeviceSettled(Voice::Clock::now() + kCloseAllowance);
    }

private:
    // The file's sound, decoded at its first play and kept; the ding for a missing or unreadable one.
    std::shared_ptr<const Clip> clipFor(const QString &fileName)
    {
        const QString path = locate(fileName);
        std::shared_ptr<const Clip> clip = path.isEmpty() ? nullptr : clips.clipOf(path);
        return clip && !clip->empty() ? clip : theDefaultTone();
    }

    // At the first sound, on the caller's thread only.
    void startThreads()
    {
        if (threadsStarted)
            return;
        keeper = std::thread([device = device] {
            pthread_setname_np(pthread_self(), "kiro-sound");
            device->keep();
        });
        // Translated here, on the thread that may load another catalogue.
        const QByteArray late =
            Translate("Sound", "kiro-clock: no sound: the sound device did not answer within a second")
                .toUtf8() +
            '\n';
        watcher = std::thread([device = device, late] {
            pthread_setname_np(pthread_self(), "kiro-sound-late");
            device->watch(late);
        });
        threadsStarted = true;
    }

    // Shared with its threads, which may outlive the layer when a call never returns.
    std::shared_ptr<Device> device = std::make_shared<Device>();
    std::thread keeper, watcher;
    std::atomic<bool> threadsStarted{false};  // stopAll may come from another thread
    ClipCache clips;
};

}  // namespace

bool SdlSoundDeviceRunning() { return Voice::anyDeviceBusy(); }

template <> Sound *makeReal<Sound>() { return new SdlSound; }

}  // namespace platform
