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

// How many milliseconds from t until FaceValuesOf gives another value, while t moves by `step`
// (+1 counting up, -1 counting down) each millisecond. A face holds a value for 14 ms at most;
// the answer is never above kLongestHoldMs.
constexpr int kLongestHoldMs = 20;
int MillisecondsToNextFace(int64_t t, int step);
