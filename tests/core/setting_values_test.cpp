// The settings' values as the file writes them, and how they read back.
#include "core/setting_values.h"

#include <gtest/gtest.h>
#include <string>

struct BooleanCase {
    const char *name;
    const char *text;
    bool value;
};

class BooleanOfTextTest : public ::testing::TestWithParam<BooleanCase> {};

TEST_P(BooleanOfTextTest, ReadsWordsInAnyCaseAndNumbers)
{
    EXPECT_EQ(BooleanOfText(QString::fromUtf8(GetParam().text)), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BooleanOfTextTest,
    ::testing::Values(BooleanCase{"True", "True", true}, BooleanCase{"UpperCase", "TRUE", true},
                      BooleanCase{"Padded", "  true \t", true}, BooleanCase{"False", "False", false},
                      BooleanCase{"MinusOne", "-1", true}, BooleanCase{"Fraction", "0.5", true},
                      BooleanCase{"Zero", "0", false}, BooleanCase{"Empty", "", false},
                      BooleanCase{"Yes", "yes", false}, BooleanCase{"TrueWithMore", "truely", false}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(BooleanText, ReadsBackAsWritten)
{
    for (const bool value : {false, true})
        EXPECT_EQ(BooleanOfText(BooleanText(value)), value);
    EXPECT_EQ(BooleanText(true), "True");
    EXPECT_EQ(BooleanText(false), "False");
}

struct PlaceCase {
    const char *name;
    double pixels;
    const char *stored;
};

class PlaceTextTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceTextTest, StoresTwipsWithoutAPointForWholeNumbers)
{
    const PlaceCase c = GetParam();
    EXPECT_EQ(FloatText(TwipsOfPixels(c.pixels)), c.stored);
    EXPECT_DOUBLE_EQ(PixelsOfTwips(QString(c.stored).toDouble()), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceTextTest,
                         ::testing::Values(PlaceCase{"Origin", 0, "0"},
                                           PlaceCase{"Default", 200.0 / 15, "200"},
                                           PlaceCase{"WholePixels", 96, "1440"},
                                           PlaceCase{"Negative", -13, "-195"},
                                           PlaceCase{"HalfPixel", 10.5, "157.5"}),
                         [](const auto &row) { return std::string(row.param.name); });
