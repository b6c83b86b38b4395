// The face's pure rules: a run's reading as minutes, seconds and hundredths, and the glyphs of a
// digit pair.
#include "core/digit_pairs.h"
#include "core/face_values.h"

#include <gtest/gtest.h>
#include <string>

struct FaceValuesCase {
    int64_t t;
    FaceValues face;
};

class FaceValuesTest : public ::testing::TestWithParam<FaceValuesCase> {};

TEST_P(FaceValuesTest, TruncatesAndRoundsHundredthsHalfToEven)
{
    EXPECT_EQ(FaceValuesOf(GetParam().t), GetParam().face) << GetParam().t;
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, FaceValuesTest,
    ::testing::Values(FaceValuesCase{5, {0, 0, 0}}, FaceValuesCase{15, {0, 0, 2}},
                      FaceValuesCase{25, {0, 0, 2}}, FaceValuesCase{985, {0, 0, 98}},
                      FaceValuesCase{994, {0, 0, 99}}, FaceValuesCase{995, {0, 0, 99}},
                      FaceValuesCase{996, {0, 0, 99}}, FaceValuesCase{997, {0, 0, 99}},
                      FaceValuesCase{998, {0, 0, 99}}, FaceValuesCase{999, {0, 0, 99}},
                      FaceValuesCase{45000, {0, 45, 0}}, FaceValuesCase{3599000, {59, 59, 0}},
                      FaceValuesCase{3599999, {59, 59, 99}}, FaceValuesCase{3600000, {0, 0, 0}},
                      FaceValuesCase{3660000, {1, 0, 0}}, FaceValuesCase{-1, {0, 0, 0}},
                      FaceValuesCase{-5, {0, 0, 0}}, FaceValuesCase{-15, {0, 0, -2}},
                      FaceValuesCase{-995, {0, 0, -100}}, FaceValuesCase{-1000, {0, -1, 0}},
                      // far beyond 24.8 days of ticks: still exact
                      FaceValuesCase{int64_t(30) * 24 * 3600 * 1000 + 61234, {1, 1, 23}}),
    [](const auto &row) {
        const int64_t ms = row.param.t;
        return (ms < 0 ? "Minus" + std::to_string(-ms) : std::to_string(ms)) + "ms";
    });

struct PairCase {
    int value;
    int topDigit;
    std::optional<PairGlyphs> expected;
};

class PairRuleTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairRuleTest, GivesTensAndOnes)
{
    const PairCase c = GetParam();
    EXPECT_EQ(PairRule(c.value, c.topDigit), c.expected) << c.value << " top " << c.topDigit;
}

INSTANTIATE_TEST_SUITE_P(
    Values, PairRuleTest,
    ::testing::Values(PairCase{-1, 5, std::nullopt}, PairCase{-20, 9, std::nullopt},
                      PairCase{-32768, 5, std::nullopt}, PairCase{0, 5, PairGlyphs{0, 0}},
                      PairCase{9, 5, PairGlyphs{0, 9}}, PairCase{10, 5, PairGlyphs{1, 0}},
                      PairCase{59, 5, PairGlyphs{5, 9}}, PairCase{75, 9, PairGlyphs{7, 5}},
                      PairCase{99, 9, PairGlyphs{9, 9}},
                      // above the top: the pair shows its top value
                      PairCase{60, 5, PairGlyphs{5, 9}}, PairCase{75, 5, PairGlyphs{5, 9}},
                      PairCase{100, 9, PairGlyphs{9, 9}}, PairCase{32767, 5, PairGlyphs{5, 9}}),
    [](const auto &row) {
        const int value = row.param.value;
        return (value < 0 ? "Minus" + std::to_string(-value) : std::to_string(value)) + "Top" +
               std::to_string(row.param.topDigit);
    });

class HourPairTest : public ::testing::TestWithParam<std::pair<int, PairGlyphs>> {};

TEST_P(HourPairTest, TwentyFourHourFormWithLeadingZero)
{
    const auto &[hour, glyphs] = GetParam();
    EXPECT_EQ(HourPair(hour), glyphs) << hour;
}

INSTANTIATE_TEST_SUITE_P(Hours, HourPairTest,
                         ::testing::Values(std::pair{0, PairGlyphs{0, 0}}, std::pair{9, PairGlyphs{0, 9}},
                                           std::pair{10, PairGlyphs{1, 0}}, std::pair{19, PairGlyphs{1, 9}},
                                           std::pair{20, PairGlyphs{2, 0}}, std::pair{23, PairGlyphs{2, 3}}),
                         [](const auto &row) { return "Hour" + std::to_string(row.param.first); });
