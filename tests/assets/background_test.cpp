/*
 * Checks the window's pictures pixel by pixel: the number of colours in each of them, and the
 * shapes and shades of the background. Most tests are driven by tables, where a row holds a place
 * or an extent with its expected value and also supplies the name of its test. The background
 * tests read one shared image through background(), and at(), blackAt(), cells() and countIf() do
 * the pixel work. Coordinates are window pixels counted from 0 at the top left.
 */
#include "assets/pictures.h"
#include "support/pixels.h"
#include "support/row_name.h"

#include <QSet>
#include <gtest/gtest.h>
#include <vector>

using namespace pixels;

namespace {

const QImage &background()
{
    static const QImage img = assets::BackgroundPicture();
    return img;
}

// Wide enough for the shades from orange to yellow, such as 253,168,0, but not for the dimmed
// lines: 188,106,0 fails on red.
bool isOrange(Rgb c) { return c.r >= 200 && c.g >= 100 && c.g < c.r && c.b <= 30; }

// Last column of the left wedge in a row, or 1 (the margin) when the row has none.
int wedgeEdge(int y)
{
    // Looks one column ahead and stops at the first that is not orange. In row 17 columns 2 to 19
    // are orange and 20 is black, giving 19. The search ends at column 40, so a row coloured
    // further across gives 40.
    int x = 1;
    while (x + 1 <= 40 && isOrange(at(background(), x + 1, y)))
        ++x;
    return x;
}

// Every picture of the window is a 256-colour picture.
struct PictureCase {
    const char *name;
    QImage (*picture)();
};

// Names the picture in a failure, where gtest would otherwise print the struct's bytes.
void PrintTo(const PictureCase &c, std::ostream *os) { *os << c.name; }

class PictureColours : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureColours, AtMost256)
{
    const QImage img = GetParam().picture();
    ASSERT_FALSE(img.isNull());
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            colours.insert(img.pixel(x, y) & 0xffffff);
    EXPECT_LE(colours.size(), 256);
}

// GlyphPicture needs a digit, but PictureCase holds a function without arguments. The template
// fixes the digit at compile time, making glyph<0> to glyph<9> ten separate functions.
template <int Digit> QImage glyph() { return assets::GlyphPicture(Digit); }

INSTANTIATE_TEST_SUITE_P(
    EveryPicture, PictureColours,
    testing::Values(PictureCase{"Background", assets::BackgroundPicture}, PictureCase{"Glyph0", glyph<0>},
                    PictureCase{"Glyph1", glyph<1>}, PictureCase{"Glyph2", glyph<2>},
                    PictureCase{"Glyph3", glyph<3>}, PictureCase{"Glyph4", glyph<4>},
                    PictureCase{"Glyph5", glyph<5>}, PictureCase{"Glyph6", glyph<6>},
                    PictureCase{"Glyph7", glyph<7>}, PictureCase{"Glyph8", glyph<8>},
                    PictureCase{"Glyph9", glyph<9>}, PictureCase{"Colon", assets::ColonPicture},
                    PictureCase{"running", assets::RunningPicture}, PictureCase{"Am", assets::AmPicture},
                    PictureCase{"Pm", assets::PmPicture}, PictureCase{"Icon", assets::IconPicture}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(Background, HasTheWindowSizeAndIsSharedBetweenCalls)
{
    EXPECT_EQ(background().size(), QSize(204, 104));
    // Images that share their pixel data have the same cache key, so equal keys show that the
    // second call made no new picture.
    EXPECT_EQ(assets::BackgroundPicture().cacheKey(), assets::BackgroundPicture().cacheKey());
}

TEST(Background, MarginIsBlack)
{
    for (int y = 0; y < 104; ++y) {
        for (int x = 0; x < 204; ++x) {
            // Two pixels on each side: columns 0, 1, 202 and 203, rows 0, 1, 102 and 103. That
            // leaves 200 by 100 pixels for the drawing.
            const bool margin = x < 2 || x > 201 || y < 2 || y > 101;
            if (margin) {
                EXPECT_TRUE(blackAt(background(), x, y)) << x << "," << y << " " << at(background(), x, y);
            }
        }
    }
}

struct ColourCase {
    // Also becomes the test's name through RowName, so it must stay unique within the table: gtest
    // refuses duplicate names in a suite.
    const char *what;
    int x, y;
    Rgb colour;
};

// Colours fixed at given places; shades given only roughly may be a few levels off.
const std::vector<ColourCase> kColours = {
    {"top band left end", 2, 2, {253, 168, 0}},
    {"top band column 40", 40, 9, {253, 197, 0}},
    {"top band yellow", 80, 15, {246, 221, 0}},
    {"top band column 100", 100, 9, {206, 222, 0}},
    {"top band column 140", 140, 2, {123, 214, 0}},
    {"top band column 200", 200, 15, {8, 206, 0}},
    {"shadow under column 40", 40, 16, {169, 131, 0}},
    {"shadow under column 140", 140, 16, {82, 143, 0}},
    {"wedge top left", 2, 17, {253, 155, 0}},
    {"wedge top right", 19, 17, {253, 168, 0}},
    {"wedge near row 70", 4, 70, {253, 139, 0}},
    {"bar left end, top", 20, 70, {253, 168, 0}},
    {"bar left end, bottom", 11, 85, {253, 155, 0}},
    {"bar yellow", 105, 78, {253, 221, 0}},
    {"bar column 150", 150, 80, {197, 238, 0}},
    {"bar top rows reach green", 199, 71, {82, 214, 0}},
    {"bar shadow", 105, 86, {190, 166, 0}},
    {"right strip top", 200, 17, {24, 206, 0}},
    {"right strip bottom", 201, 101, {107, 214, 0}},
    {"thin line left", 22, 89, {188, 106, 0}},
    {"thin line right", 199, 89, {82, 148, 0}},
    {"dark line left", 22, 88, {66, 45, 0}},
    {"dark line right", 199, 88, {32, 56, 0}},
    {"lower-left stripe top", 10, 87, {253, 147, 0}},
    {"lower-left stripe bottom", 2, 101, {253, 131, 0}},
};

class BackgroundColour : public testing::TestWithParam<ColourCase> {};

TEST_P(BackgroundColour, IsTheListedShade)
{
    const ColourCase &c = GetParam();
    const Rgb got = at(background(), c.x, c.y);
    EXPECT_LE(distance(got, c.colour), 6) << c.what << " at " << c.x << "," << c.y << ": " << got;
}

INSTANTIATE_TEST_SUITE_P(FixedPlaces, BackgroundColour, testing::ValuesIn(kColours),
                         [](const auto &row) { return RowName(row.param.what); });

struct BlackArea {
    const char *what;
    // Built by cells() from the first and last column and row, both ends included.
    QRect area;
};

const std::vector<BlackArea> kBlackAreas = {
    {"panel right of the wedge's widest part", cells(20, 17, 199, 69)},
    {"box right of the bar", cells(151, 72, 199, 87)},
    {"row between the bar's shadow and the dark line", cells(14, 87, 199, 87)},
    {"bottom strip right of the stripe", cells(12, 90, 199, 101)},
    {"below the wedge's tip, left of the bar", cells(2, 85, 10, 86)},
};

class BackgroundBlackArea : public testing::TestWithParam<BlackArea> {};

TEST_P(BackgroundBlackArea, HasNoOtherColour)
{
    const QRect &r = GetParam().area;
    // Counts the pixels that are not black, so a failure also tells how many are wrong.
    EXPECT_EQ(countIf(background(), r, [](Rgb c) { return !isBlack(c); }), 0)
        << "area " << r.left() << "," << r.top() << " to " << r.right() << "," << r.bottom();
}

INSTANTIATE_TEST_SUITE_P(Areas, BackgroundBlackArea, testing::ValuesIn(kBlackAreas),
                         [](const auto &row) { return RowName(row.param.what); });

struct EdgeCase {
    int row, column;
};

// Mostly rows on either side of a step, which pins where the edge moves: row 33 still ends at
// column 19 and row 34 at 18. A row may be listed once only, as its number names the test.
const std::vector<EdgeCase> kWedgeEdges = {
    {17, 19}, {33, 19}, {34, 18}, {35, 18}, {36, 17}, {38, 17}, {39, 16}, {41, 16}, {69, 6},
    {72, 6},  {73, 5},  {74, 5},  {75, 4},  {78, 4},  {79, 3},  {80, 3},  {81, 2},  {84, 2},
};

class WedgeEdge : public testing::TestWithParam<EdgeCase> {};

TEST_P(WedgeEdge, IsAtTheListedColumn)
{
    EXPECT_EQ(wedgeEdge(GetParam().row), GetParam().column) << "row " << GetParam().row;
}

INSTANTIATE_TEST_SUITE_P(Rows, WedgeEdge, testing::ValuesIn(kWedgeEdges),
                         [](const auto &row) { return "Row" + std::to_string(row.param.row); });

// Row 84 still ends at column 2; the 1 here means that no orange is left.
TEST(Background, WedgeEndsAtRow84) { EXPECT_EQ(wedgeEdge(85), 1) << "the wedge ends at row 84"; }

TEST(Background, WedgeNarrowsOneColumnAboutEveryThreeRows)
{
    // Row 34 is the first of the run ending at column 18. The next step comes at row 36, a run of
    // 36 - 34 = 2 rows, and the one after at row 39, a run of 3.
    int runStart = 34;
    // Row 81 has the last step, down to column 2. From row 34 that makes 16 columns in 47 rows,
    // close to three rows each.
    for (int y = 35; y <= 81; ++y) {
        const int step = wedgeEdge(y - 1) - wedgeEdge(y);
        // Rules out an edge that moves back to the right or jumps by two columns, which the run
        // lengths alone would not show.
        ASSERT_TRUE(step == 0 || step == 1) << "row " << y;
        if (step == 1) {
            EXPECT_GE(y - runStart, 2) << "run ending at row " << y - 1;
            EXPECT_LE(y - runStart, 4) << "run ending at row " << y - 1;
            runStart = y;
        }
    }
}

// Both columns belong to the coloured part. The bar and the lower-left stripe share this type.
struct BarRow {
    int row, first, last;
};

// The bar's slanted left end row by row; rows 70 and 71 run on to the right strip.
const std::vector<BarRow> kBarRows = {
    {70, 20, 199}, {71, 19, 199}, {72, 19, 150}, {73, 18, 150}, {74, 18, 150}, {75, 17, 150},
    {76, 16, 150}, {77, 16, 150}, {78, 15, 150}, {79, 15, 150}, {80, 14, 150}, {81, 14, 150},
    {82, 13, 150}, {83, 12, 150}, {84, 12, 150}, {85, 11, 150}, {86, 11, 150},
};

std::string rowNameOf(const testing::TestParamInfo<BarRow> &row)
{
    return "Row" + std::to_string(row.param.row);
}

class LowerBarRow : public testing::TestWithParam<BarRow> {};

TEST_P(LowerBarRow, EndsWhereListed)
{
    const BarRow &b = GetParam();
    EXPECT_TRUE(blackAt(background(), b.first - 1, b.row));
    EXPECT_FALSE(blackAt(background(), b.first, b.row));
    EXPECT_EQ(countIf(background(), cells(b.first, b.row, b.last, b.row), isBlack), 0);
    // Rows 70 and 71 end at 199 and run on into the right strip, so they have no black neighbour
    // to check.
    if (b.last == 150) {
        EXPECT_TRUE(blackAt(background(), 151, b.row));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LowerBarRow, testing::ValuesIn(kBarRows), rowNameOf);

class BarShadow : public testing::TestWithParam<int> {};

TEST_P(BarShadow, IsDimmerThanTheBar)
{
    const int x = GetParam();
    const Rgb bar = at(background(), x, 85);
    const Rgb shadow = at(background(), x, 86);
    // The shadow has three quarters of the bar's brightness, compared in whole numbers as shadow *
    // 4 against bar * 3. With the listed shades of column 105, green gives 166 * 4 = 664 against
    // 221 * 3 = 663. The tolerance of 12 is on this scale, so it allows the shadow 3 levels.
    EXPECT_NEAR(shadow.g * 4, bar.g * 3, 12) << "column " << x;
    EXPECT_NEAR(shadow.r * 4, bar.r * 3, 12) << "column " << x;
}

INSTANTIATE_TEST_SUITE_P(Columns, BarShadow, testing::Values(11, 60, 105, 150),
                         [](const auto &row) { return "Column" + std::to_string(row.param); });

class LowerLeftStripeRow : public testing::TestWithParam<BarRow> {};

TEST_P(LowerLeftStripeRow, IsOrangeBetweenBlack)
{
    const BarRow &s = GetParam();
    // Every pixel from first to last must be orange: columns 10 to 13 make 13 - 10 + 1 = 4.
    EXPECT_EQ(countIf(background(), cells(s.first, s.row, s.last, s.row), isOrange), s.last - s.first + 1);
    // In rows 100 and 101 the stripe starts at column 2, so its left neighbour is already the
    // margin.
    EXPECT_TRUE(blackAt(background(), s.first - 1, s.row));
    EXPECT_TRUE(blackAt(background(), s.last + 1, s.row));
}

INSTANTIATE_TEST_SUITE_P(Rows, LowerLeftStripeRow,
                         testing::Values(BarRow{87, 10, 13}, BarRow{90, 8, 11}, BarRow{95, 5, 8},
                                         BarRow{100, 2, 5}, BarRow{101, 2, 5}),
                         rowNameOf);

}  // namespace
