#include "platform/platform.h"

#include <time.h>

namespace platform {
namespace {

// CLOCK_BOOTTIME keeps counting through a suspend, so a countdown that spans one still ends on time.
class BootTimeTickCounter final : public TickCounter {
public:
    int64_t now() override
    {
        timespec ts{};
        clock_gettime(CLOCK_BOOTTIME, &ts);
        return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
};

}  // namespace

template <> TickCounter *makeReal<TickCounter>() { return new BootTimeTickCounter; }

}  // namespace platform
