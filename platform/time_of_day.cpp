#include "platform/platform.h"

#include <algorithm>
#include <ctime>
#include <time.h>

namespace platform {
namespace {

class SystemTimeOfDay final : public TimeOfDay {
public:
    // Not std::time(): it reads the coarse clock, which turns the second up to a scheduler tick late.
    // localtime_r keeps the zone it read first; tzset() costs a stat of the zone file when nothing
    // changed, and picks up a new /etc/localtime (a zone set while we run, a laptop that travels).
    ClockReading now() override
    {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        const std::time_t t = ts.tv_sec;
        tzset();
        std::tm local{};
        localtime_r(&t, &local);
        return {local.tm_hour, local.tm_min, std::min(local.tm_sec, 59)};
    }

    int64_t microsecondsSinceEpoch() override
    {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    }
};

}  // namespace

template <> TimeOfDay *makeReal<TimeOfDay>() { return new SystemTimeOfDay; }

}  // namespace platform
