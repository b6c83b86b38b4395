#include "platform/platform.h"

#include <cstdlib>

namespace platform {
namespace {

// Ends the process from wherever it is, nested run loops included. Nothing is destroyed on the way
// out: the forms and the sound voice are still in use by the very call that ends the program.
class ImmediateEnd final : public ProgramEnd {
public:
    // The notification's close goes first: it leaves on QtDBus's own thread while the rest is done,
    // with no wait for it (best effort).
    void end() override
    {
        services().notifier->alarmEnded();
        services().windowSystem->flush();
        services().sound->stopAll();
        std::_Exit(0);
    }
};

}  // namespace

template <> ProgramEnd *makeReal<ProgramEnd>() { return new ImmediateEnd; }

}  // namespace platform
