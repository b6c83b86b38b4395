#include "platform/real_platform.h"

#include <algorithm>
#include <ctime>
#include <time.h>

namespace platform {
namespace {

class SystemTimeOfDay final : public TimeOfDay {
public:
    int Hour() override { return now().tm_hour; }
    int Minute() override { return now().tm_min; }
    int Second() override { return std::min(now().tm_sec, 59); }  // a leap second shows as :59
    int64_t MicrosecondsSinceEpoch() override
    {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    }

private:
    // Not std::time(): it reads the coarse clock, which turns the second up to a scheduler tick late.
    static std::tm now()
    {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        const std::time_t t = ts.tv_sec;
        std::tm local{};
        localtime_r(&t, &local);
        return local;
    }
};

}  // namespace

TimeOfDay *makeSystemTimeOfDay() { return new SystemTimeOfDay; }

}  // namespace platform
