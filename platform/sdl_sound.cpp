#include "platform/real_platform.h"

// Placeholder until the SDL voice lands: plays nothing.
namespace platform {
namespace {
class SilentSound final : public Sound {
public:
    bool sndPlaySoundA(const QString &, int) override { return true; }
};
}  // namespace
Sound *makeSdlSound() { return new SilentSound; }
}  // namespace platform
