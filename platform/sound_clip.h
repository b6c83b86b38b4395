#pragma once
// Sounds ready for the device: converted once when a call comes, so SDL's audio thread only copies.
#include "platform/sdl_sound.h"

#include <QHash>
#include <QString>
#include <SDL_audio.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

constexpr SDL_AudioFormat kSoundDeviceFormat = AUDIO_S16SYS;
constexpr int kSoundDeviceChannels = 1;

using Clip = std::vector<int16_t>;

// The WAV file in the device format; empty when it cannot be read or holds no samples.
Clip loadWavClip(const QString &path);

// A short soft ding.
Clip defaultTone();

std::chrono::microseconds clipLength(const Clip &clip);

// Sounds by file, each decoded once and kept while its file stays the same: a file written again
// or replaced by another is read afresh at the next call.
class ClipCache {
public:
    // The file's sound; empty when it cannot be read.
    std::shared_ptr<const Clip> clipOf(const QString &path);
    // How many times a file has been decoded, for tests.
    int decodes() const { return decoded; }

private:
    // What tells one version of a file from another.
    struct Stamp {
        uint64_t device = 0, inode = 0;
        int64_t size = -1, modifiedNs = 0, changedNs = 0;
        bool operator==(const Stamp &) const = default;
    };
    struct Entry {
        Stamp stamp;
        std::shared_ptr<const Clip> clip;
    };
    static bool stampOf(const QString &path, Stamp *stamp);

    std::mutex mutex;
    QHash<QString, Entry> entries;
    int decoded = 0;
};

}  // namespace platform
