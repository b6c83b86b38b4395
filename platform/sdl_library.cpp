#include "platform/sdl_library.h"

#include "platform/translations.h"

#include <cstdio>
#include <dlfcn.h>

namespace platform {
namespace {

const SdlLibrary *Open()
{
    void *handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "%s\n",
                     Translate("Sound", "kiro-clock: no sound: %1")
                         .arg(QString::fromLocal8Bit(dlerror()))
                         .toUtf8()
                         .constData());
        return nullptr;
    }
    static SdlLibrary library;
    bool complete = true;
#define KIRO_SDL_RESOLVE(name)                                                                               \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "SDL_" #name));                    \
    complete = complete && library.name;
    KIRO_SDL_FUNCTIONS(KIRO_SDL_RESOLVE)
#undef KIRO_SDL_RESOLVE
    if (!complete) {
        std::fprintf(stderr, "%s\n",
                     Translate("Sound", "kiro-clock: no sound: libSDL2-2.0.so.0 lacks a call it needs")
                         .toUtf8()
                         .constData());
        return nullptr;
    }
    return &library;
}

}  // namespace

const SdlLibrary *Sdl()
{
    // The first call settles the answer for the whole process: a failure is kept as null too, so
    // its message prints once and nothing is retried.
    static const SdlLibrary *const library = Open();
    return library;
}

}  // namespace platform
