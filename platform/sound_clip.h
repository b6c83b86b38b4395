#pragma once
// Sounds ready for the device: converted once when a call comes, so SDL's audio thread only copies.
#include "platform/sdl_sound.h"

#include <QString>
#include <SDL_audio.h>
#include <chrono>
#include <cstdint>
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

}  // namespace platform
