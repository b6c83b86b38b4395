/*
 * Samples pixels of the digit pictures and the colon picture and compares them with what each
 * should show. The Glyph tests run once per row of kLit: they fetch that digit's picture, read it
 * at the points in kInside and count its connected lit areas against the segments the row names.
 * GlyphSideCore and the single tests look closer at the shading of the 8, where all segments are
 * lit, and at the two dots of the colon. The colour ranges nest: a core colour also counts as lit,
 * while the dim fringe beside a segment does not.
 */
#include "assets/pictures.h"
#include "support/pixels.h"

#include <QPoint>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace pixels;

namespace {

// Lit segments of the seven-segment digits, a (top) clockwise to f, then g (middle).
const std::map<int, std::string> kLit = {
    {0, "abcdef"}, {1, "bc"},     {2, "abdeg"}, {3, "abcdg"},   {4, "bcfg"},
    {5, "acdfg"},  {6, "acdefg"}, {7, "abc"},   {8, "abcdefg"}, {9, "abcdfg"},
};

// Points well inside each segment's body.
const std::map<char, std::vector<QPoint>> kInside = {
    {'a', {{9, 3}, {9, 4}, {4, 4}, {15, 4}}},     {'b', {{17, 6}, {17, 10}, {17, 15}}},
    {'c', {{17, 20}, {17, 25}, {17, 29}}},        {'d', {{9, 30}, {9, 31}, {9, 32}, {4, 31}, {15, 31}}},
    {'e', {{2, 20}, {2, 25}, {2, 29}}},           {'f', {{2, 6}, {2, 10}, {2, 15}}},
    {'g', {{9, 17}, {9, 18}, {4, 17}, {15, 18}}},
};

bool isLitOrange(Rgb c) { return c.r >= 200 && c.g >= 105 && c.g <= 160 && c.b <= 12; }

// A narrower range inside isLitOrange, so a core pixel passes both checks.
bool isCore(Rgb c) { return c.r == 255 && c.g >= 145 && c.g <= 157 && c.b <= 10; }

// Number of 8-connected groups of lit pixels: one per segment when segments keep apart.
int litGroups(const QImage &img)
{
    // One flag per pixel, stored row by row. A pixel is flagged when it is pushed, not when it is
    // popped, so it enters the list once even if several neighbours reach it.
    std::vector<bool> seen(img.width() * img.height(), false);
    int groups = 0;
    for (int y0 = 0; y0 < img.height(); ++y0) {
        for (int x0 = 0; x0 < img.width(); ++x0) {
            // The fill below flags a whole group, so a lit pixel still unflagged here belongs to a
            // new one.
            if (seen[y0 * img.width() + x0] || !isLitOrange(at(img, x0, y0)))
                continue;
            ++groups;
            std::vector<QPoint> todo{{x0, y0}};
            seen[y0 * img.width() + x0] = true;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                // The square of nine includes p itself, which is already flagged and so skipped.
                // Diagonal steps count, so segments that meet only at a corner form one group.
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q = p + QPoint(dx, dy);
                        // The bounds test has to come first, because the flag index and the pixel
                        // read are valid only inside the image.
                        if (!img.rect().contains(q) || seen[q.y() * img.width() + q.x()] ||
                            !isLitOrange(at(img, q.x(), q.y())))
                            continue;
                        seen[q.y() * img.width() + q.x()] = true;
                        todo.push_back(q);
                    }
                }
            }
        }
    }
    return groups;
}

// Each digit with the segments it lights.
class Glyph : public testing::TestWithParam<std::pair<const int, std::string>> {};

TEST_P(Glyph, SizeAndSharing)
{
    const int n = GetParam().first;
    EXPECT_EQ(assets::GlyphPicture(n).size(), QSize(20, 35)) << n;
    // Equal cache keys mean that both calls hand out the same image data; drawing the digit afresh
    // each time would give a new key.
    EXPECT_EQ(assets::GlyphPicture(n).cacheKey(), assets::GlyphPicture(n).cacheKey()) << n;
}

TEST_P(Glyph, LitSegmentsBrightUnlitSegmentsBlack)
{
    const auto &[digit, lit] = GetParam();
    const QImage img = assets::GlyphPicture(digit);
    for (const auto &[segment, points] : kInside) {
        const bool on = lit.find(segment) != std::string::npos;
        for (const QPoint &p : points) {
            const Rgb c = at(img, p.x(), p.y());
            // An unlit segment has to be near black, not merely outside the orange range. For the
            // 1, lit is "bc", so (9, 3) in segment a must be black.
            EXPECT_EQ(on ? isLitOrange(c) : isBlack(c), true) << "glyph " << digit << " segment " << segment
                                                              << " at " << p.x() << "," << p.y() << ": " << c;
        }
    }
}

TEST_P(Glyph, BorderRowsAndFirstColumnBlack)
{
    const int digit = GetParam().first;
    const QImage img = assets::GlyphPicture(digit);
    for (int row : {0, 1, 33, 34})
        EXPECT_EQ(countIf(img, cells(0, row, 19, row), isBlack), 20) << "glyph " << digit << " row " << row;
    EXPECT_EQ(countIf(img, cells(0, 0, 0, 34), isBlack), 35) << "glyph " << digit << " column 0";
}

TEST_P(Glyph, SegmentsDoNotTouch)
{
    const auto &[digit, lit] = GetParam();
    // The 8 names seven segments and needs seven groups. Two that touch would give six, and a
    // stray lit pixel elsewhere would give eight.
    EXPECT_EQ(litGroups(assets::GlyphPicture(digit)), int(lit.size())) << "glyph " << digit;
}

INSTANTIATE_TEST_SUITE_P(Digits, Glyph, testing::ValuesIn(kLit),
                         [](const auto &row) { return "Digit" + std::to_string(row.param.first); });

TEST(Glyphs, NoneOutsideZeroToNine)
{
    EXPECT_TRUE(assets::GlyphPicture(-1).isNull());
    EXPECT_TRUE(assets::GlyphPicture(10).isNull());
}

// The side segments of the 8, at a row and the column of their core.
class GlyphSideCore : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(GlyphSideCore, BrightInTheMiddleFringeOnTheRight)
{
    const auto [row, core] = GetParam();
    const QImage img = assets::GlyphPicture(8);
    EXPECT_TRUE(isCore(at(img, core, row)));
    EXPECT_LT(at(img, core - 1, row).g, at(img, core, row).g);
    EXPECT_LT(at(img, core + 1, row).g, at(img, core, row).g);
    // For the core at column 17 this is column 19, the last one of the 20.
    const Rgb fringe = at(img, core + 2, row);
    EXPECT_TRUE(fringe.r >= 40 && fringe.r <= 120 && fringe.g <= 70) << fringe;
}

INSTANTIATE_TEST_SUITE_P(RowsAndColumns, GlyphSideCore,
                         testing::Combine(testing::Values(8, 12, 22, 27), testing::Values(2, 17)),
                         [](const auto &row) {
                             return "Row" + std::to_string(std::get<0>(row.param)) + "Column" +
                                    std::to_string(std::get<1>(row.param));
                         });

TEST(Glyphs, BottomSegmentBrightInTheMiddle)
{
    const QImage img = assets::GlyphPicture(8);
    EXPECT_TRUE(isCore(at(img, 9, 31)));
    EXPECT_LT(at(img, 9, 30).g, at(img, 9, 31).g);
    EXPECT_LT(at(img, 9, 32).g, at(img, 9, 31).g);
}

TEST(Colon, CoresBrightEverythingElseBlack)
{
    const QImage img = assets::ColonPicture();
    ASSERT_EQ(img.size(), QSize(12, 37));
    // The upper area is five rows high and the lower one four, so they hold 20 and 16 pixels, of
    // which the 2 x 2 core takes four.
    const QRect upper = cells(4, 10, 7, 14), lower = cells(4, 23, 7, 26);
    for (const QRect &core : {cells(5, 11, 6, 12), cells(5, 24, 6, 25)})
        EXPECT_EQ(countIf(img, core, isCore), 4) << "core at row " << core.top();
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (!upper.contains(x, y) && !lower.contains(x, y)) {
                EXPECT_TRUE(blackAt(img, x, y)) << x << "," << y;
            }
        }
    }
    for (const QRect &dot : {upper, lower}) {
        const int rim = countIf(img, dot, [](Rgb c) { return !isBlack(c) && !isCore(c) && c.r < 240; });
        EXPECT_GE(rim, 8) << "dot at row " << dot.top() << " needs a dimmer rim";
    }
}

}  // namespace
