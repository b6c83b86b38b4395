#pragma once
// What the SDL sound layer promises beyond platform::Sound, for its tests and diagnostics.

namespace platform {

// Every sound reaches the device as signed 16-bit native-endian mono samples at this rate.
constexpr int kSoundDeviceRate = 44100;

// Length of the ding that stands in for a missing or unreadable file.
constexpr int kDefaultToneMilliseconds = 300;

// True while the layer holds an audio device open or is about to open one (a play that does not
// wait returns before its device is open). It closes the device as soon as nothing plays, so an
// idle clock keeps no audio stream (and SDL no audio thread).
bool SdlSoundDeviceRunning();

}  // namespace platform
