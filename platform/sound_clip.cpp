#include "platform/sound_clip.h"

#include "platform/sdl_library.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <sys/stat.h>

namespace platform {

namespace {

Clip convertToDevice(const SdlLibrary &sdl, const SDL_AudioSpec &from, const Uint8 *data, Uint32 bytes)
{
    SDL_AudioCVT cvt;
    if (sdl.BuildAudioCVT(&cvt, from.format, from.channels, from.freq, kSoundDeviceFormat,
                          kSoundDeviceChannels, kSoundDeviceRate) < 0)
        return {};
    // The lengths are ints and conversion may need len_mult times the input, so larger input is
    // refused: with a len_mult of 4 the limit is 536870911 bytes.
    if (bytes == 0 || bytes > unsigned(INT_MAX / std::max(cvt.len_mult, 1)))
        return {};
    // SDL converts in place, so the buffer must hold the largest intermediate stage, not just the
    // input.
    std::vector<Uint8> work(size_t(bytes) * size_t(cvt.len_mult));
    std::memcpy(work.data(), data, bytes);
    cvt.buf = work.data();
    cvt.len = int(bytes);
    // ConvertAudio sets this itself; the preset gives the right size when no conversion is needed.
    cvt.len_cvt = int(bytes);
    if (cvt.needed && sdl.ConvertAudio(&cvt) < 0)
        return {};
    Clip clip(size_t(cvt.len_cvt) / sizeof(int16_t));
    std::memcpy(clip.data(), work.data(), clip.size() * sizeof(int16_t));
    return clip;
}

}  // namespace

Clip loadWavClip(const QString &path)
{
    const SdlLibrary *sdl = Sdl();
    if (!sdl)
        return {};
    SDL_AudioSpec spec;
    Uint8 *data = nullptr;
    Uint32 bytes = 0;
    // The 1 has SDL close the stream, even when loading fails.
    if (!sdl->LoadWAV_RW(sdl->RWFromFile(QFile::encodeName(path).constData(), "rb"), 1, &spec, &data, &bytes))
        return {};
    Clip clip = convertToDevice(*sdl, spec, data, bytes);
    sdl->FreeWAV(data);
    return clip;
}

Clip defaultTone()
{
    constexpr double kPitch = 1318.5;  // E6
    constexpr double kAttack = 0.004, kDecay = 0.09, kFadeOut = 0.06;
    constexpr double kLength = kDefaultToneMilliseconds / 1000.0;
    // The two sines sum to at most 1.25, so peaks stay within 0.35 * 32767, about 11468.
    constexpr double kLevel = 0.35 * 32767 / 1.25;  // soft: well below full scale
    Clip clip(size_t(kSoundDeviceRate * kDefaultToneMilliseconds / 1000));
    for (size_t i = 0; i < clip.size(); ++i) {
        const double t = double(i) / kSoundDeviceRate;
        // Falls from 1 to 0 over the last 60 ms, avoiding a click: at t = 0.27 it is 0.5.
        const double fadeOut = std::min(1.0, (kLength - t) / kFadeOut);
        const double envelope = std::min(1.0, t / kAttack) * std::exp(-t / kDecay) * fadeOut;
        const double wave = std::sin(2 * std::numbers::pi * kPitch * t) +
                            0.25 * std::sin(2 * std::numbers::pi * 2 * kPitch * t);
        clip[i] = static_cast<int16_t>(std::lround(kLevel * envelope * wave));
    }
    return clip;
}

std::chrono::microseconds clipLength(const Clip &clip)
{
    // For example, 13230 mono samples give 300000 microseconds.
    const auto frames = int64_t(clip.size()) / kSoundDeviceChannels;
    return std::chrono::microseconds(frames * 1000000 / kSoundDeviceRate);
}

bool ClipCache::stampOf(const QString &path, Stamp *stamp)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    stamp->device = uint64_t(st.st_dev);
    stamp->inode = uint64_t(st.st_ino);
    stamp->size = int64_t(st.st_size);
    stamp->modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp->changedNs = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

std::shared_ptr<const Clip> ClipCache::clipOf(const QString &path)
{
    Stamp stamp;
    // Stamped before decoding, so a file rewritten in between mismatches at the next call and is
    // decoded again.
    if (!stampOf(path, &stamp))
        return std::make_shared<const Clip>();
    std::lock_guard lock(mutex);
    auto found = entries.find(path);
    if (found == entries.end() || !(found->stamp == stamp)) {
        ++decoded;
        // Replaces an outdated entry; players still holding the old clip keep it alive. An empty
        // result is kept too, until the stamp changes.
        found = entries.insert(path, Entry{stamp, std::make_shared<const Clip>(loadWavClip(path))});
    }
    return found->clip;
}

}  // namespace platform
