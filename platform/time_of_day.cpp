#include "platform/real_platform.h"

#include <algorithm>
#include <ctime>

namespace platform {
namespace {

class SystemTimeOfDay final : public TimeOfDay {
public:
    int Hour() override { return now().tm_hour; }
    int Minute() override { return now().tm_min; }
    int Second() override { return std::min(now().tm_sec, 59); }  // a leap second shows as :59

private:
    static std::tm now()
    {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        return local;
    }
};

}  // namespace

TimeOfDay *makeSystemTimeOfDay() { return new SystemTimeOfDay; }

}  // namespace platform
