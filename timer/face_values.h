#pragma once
// What the timer face shows for t milliseconds (elapsed, or remaining; negative just past zero).
#include <cstdint>

struct FaceValues {
    int16_t minutes;
    int16_t seconds;
    int16_t hundredths;
    bool operator==(const FaceValues &) const = default;
};

// Division truncates toward zero; the hundredths round half to even and stop at 99.
FaceValues FaceValuesOf(int64_t t);
