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

namespace {

// Tried millisecond by millisecond with the face rule itself: for the readings below zero, which
// only the millisecond past a countdown's end shows.
int SearchedMillisecondsToNextFace(int64_t t, int step)
{
    const FaceValues now = FaceValuesOf(t);
    for (int d = 1; d < kLongestHoldMs; ++d)
        if (FaceValuesOf(t + int64_t(step) * d) != now)
            return d;
    return kLongestHoldMs;
}

}  // namespace

// Within a second, hundredth h holds the milliseconds that round to it: from 10h-5 to 10h+5 for an
// even h (both ties come to it), from 10h-4 to 10h+4 for an odd one; 99 holds on to the second's end.
int MillisecondsToNextFace(int64_t t, int step)
{
    const int ms = int(t % 1000);
    if (t < 0 || (step < 0 && t < 1000 && ms <= 5))
        return SearchedMillisecondsToNextFace(t, step);
    const int h = Hundredths(t);
    const bool even = h % 2 == 0;
    if (step > 0)
        return h == 99 ? 1000 - ms : 10 * h + (even ? 6 : 5) - ms;
    if (h == 0)
        return ms + 1;  // into the second before
    return ms - (10 * h - (even ? 6 : 5));
}
