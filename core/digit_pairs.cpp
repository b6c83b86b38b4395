/*
 * Splits numbers into tens and ones digits.
 */
#include "core/digit_pairs.h"

std::optional<PairGlyphs> PairRule(int value, int topDigit)
{
    if (value < 0)
        return std::nullopt;
    // A topDigit of 5 gives 59, so 75 is drawn as 59.
    const int top = 10 * topDigit + 9;
    if (value > top)
        value = top;
    return PairGlyphs{value / 10, value % 10};
}

PairGlyphs HourPair(int hour)
{
    if (hour > 19)
        return {2, hour - 20};
    if (hour > 9)
        return {1, hour - 10};
    return {0, hour};
}
