#include "core/face_values.h"

#include <algorithm>

namespace {

// (t mod 1000) / 10 to the nearest whole number, ties to even.
int Hundredths(int64_t t)
{
    const int remainder = int(t % 1000);
    int q = remainder / 10;
    const int r = remainder % 10;  // same sign as remainder
    const int sign = remainder < 0 ? -1 : 1;
    if (r * sign > 5 || (r * sign == 5 && q % 2 != 0))
        q += sign;
    return std::min(q, 99);
}

}  // namespace

FaceValues FaceValuesOf(int64_t t)
{
    return {int16_t((t / 60000) % 60), int16_t((t / 1000) % 60), int16_t(Hundredths(t))};
}

// Tried millisecond by millisecond with the face rule itself, so that both directions and the
// rounding of ties come out exactly as the face shows them.
int MillisecondsToNextFace(int64_t t, int step)
{
    const FaceValues now = FaceValuesOf(t);
    for (int d = 1; d < kLongestHoldMs; ++d)
        if (FaceValuesOf(t + int64_t(step) * d) != now)
            return d;
    return kLongestHoldMs;
}
