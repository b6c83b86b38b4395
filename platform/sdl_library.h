#pragma once
// SDL2, opened at the first sound instead of at start: with the sound server's and the codecs'
// libraries it pulls in, it is about forty shared objects the loader would otherwise map and
// relocate before the first frame.
#include <SDL.h>

namespace platform {

// The few SDL calls the sound layer makes.
#define KIRO_SDL_FUNCTIONS(X)                                                                                \
    X(SetHint)                                                                                               \
    X(InitSubSystem)                                                                                         \
    X(QuitSubSystem)                                                                                         \
    X(EventState)                                                                                            \
    X(OpenAudioDevice)                                                                                       \
    X(CloseAudioDevice)                                                                                      \
    X(PauseAudioDevice)                                                                                      \
    X(GetAudioDeviceStatus)                                                                                  \
    X(BuildAudioCVT)                                                                                         \
    X(ConvertAudio)                                                                                          \
    X(RWFromFile)                                                                                            \
    X(LoadWAV_RW)                                                                                            \
    X(FreeWAV)

struct SdlLibrary {
#define KIRO_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    KIRO_SDL_FUNCTIONS(KIRO_SDL_POINTER)
#undef KIRO_SDL_POINTER
};

// Opened on the first call and kept for the rest of the process; null when SDL2 is not installed or
// lacks one of the calls, and then the clock stays silent.
const SdlLibrary *Sdl();

}  // namespace platform
