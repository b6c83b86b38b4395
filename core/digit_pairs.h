#pragma once
// Which glyphs a digit pair shows for a value.
#include <optional>
#include <utility>

struct PairGlyphs {
    int tens;
    int ones;
    bool operator==(const PairGlyphs &) const = default;
};

// Pair rule with top digit 5 (0..59) or 9 (0..99). Below 0 nothing is drawn (no value). Above the
// top the pair shows its top value, so no glyph beyond 9 is ever asked for.
std::optional<PairGlyphs> PairRule(int value, int topDigit);

// The hour pair, 00 to 23.
PairGlyphs HourPair(int hour);
