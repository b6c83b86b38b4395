#include "assets/drawings.h"
#include "assets/pictures.h"
#include "support/pixels.h"

#include <QSet>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace pixels;

namespace {

const std::vector<Rgb> kVgaPalette = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

constexpr Rgb kDarkRed{128, 0, 0};
constexpr Rgb kBrightRed{255, 0, 0};

// The sizes drawn on their own grid; 64 and up repeat the 32 x 32 one.
class DrawnIcon : public ::testing::TestWithParam<int> {
protected:
    const int size = GetParam();
    const QImage img = assets::drawIcon(size);
};

// Only palette colours: a scaled-down larger icon would bring in blends.
TEST_P(DrawnIcon, SixteenColourPaletteOnly)
{
    ASSERT_EQ(img.size(), QSize(size, size));
    EXPECT_FALSE(img.hasAlphaChannel());
    QSet<QRgb> used;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Rgb c = at(img, x, y);
            EXPECT_NE(std::find(kVgaPalette.begin(), kVgaPalette.end(), c), kVgaPalette.end())
                << x << "," << y << " " << c;
            used.insert(qRgb(c.r, c.g, c.b));
        }
    }
    for (QRgb needed : {qRgb(0, 0, 0), qRgb(128, 0, 0), qRgb(255, 0, 0)})
        EXPECT_TRUE(used.contains(needed)) << std::hex << needed;
}

TEST_P(DrawnIcon, RedEmblemOnBlackWithAnOutlinedFill)
{
    ASSERT_EQ(img.size(), QSize(size, size));
    const int last = size - 1;
    for (QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        EXPECT_TRUE(blackAt(img, corner.x(), corner.y()));
    int fill = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (at(img, x, y) != kDarkRed)
                continue;
            ++fill;
            // the dark fill never meets the black ground: the bright outline is in between
            for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint q = QPoint(x, y) + d;
                EXPECT_TRUE(img.rect().contains(q) && !blackAt(img, q.x(), q.y())) << x << "," << y;
            }
        }
    }
    EXPECT_GE(fill, size * size / 4) << "the emblem should fill a good part of the icon";
}

// From each edge to the centre along the middle: the ground, the outline, fill, the hour mark,
// fill, then a hand. The marks stand apart from the outline and the hands at every size.
TEST_P(DrawnIcon, EachHourMarkStandsFreeBetweenOutlineAndHands)
{
    ASSERT_EQ(img.size(), QSize(size, size));
    const int mid = size / 2 - 1;  // the left or upper of the two middle rows and columns
    struct Walk {
        const char *from;
        QPoint start, step;
    };
    const Walk walks[] = {
        {"top", {mid, 0}, {0, 1}},
        {"right", {size - 1, mid}, {-1, 0}},
        {"bottom", {mid, size - 1}, {0, -1}},
        {"left", {0, mid}, {1, 0}},
    };
    for (const Walk &w : walks) {
        std::string runs;
        QPoint p = w.start;
        for (int i = 0; i < size / 2; ++i, p += w.step) {
            const Rgb c = at(img, p.x(), p.y());
            const char k = isBlack(c) ? 'b' : c == kDarkRed ? 'd' : c == kBrightRed ? 'r' : '?';
            if (runs.empty() || runs.back() != k)
                runs += k;
            if (runs.size() == 6)
                break;
        }
        EXPECT_EQ(runs, "brdrdr") << "from the " << w.from;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DrawnIcon, ::testing::Values(16, 24, 32, 48),
                         [](const auto &row) { return std::to_string(row.param) + "px"; });

TEST(Icon, TheWindowsIconIsTheDrawn32) { EXPECT_EQ(assets::IconPicture(), assets::drawIcon(32)); }

TEST(Icon, LargeSizesRepeatThe32PixelForPixel)
{
    const QImage small = assets::drawIcon(32);
    for (int size : {64, 128, 256}) {
        const QImage big = assets::drawIcon(size);
        ASSERT_EQ(big.size(), QSize(size, size));
        const int factor = size / 32;
        int differing = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x)
                differing += big.pixel(x, y) != small.pixel(x / factor, y / factor);
        }
        EXPECT_EQ(differing, 0) << size;
    }
}

TEST(Icon, NoneAtOtherSizes)
{
    for (int size : {0, 8, 20, 33, 96})
        EXPECT_TRUE(assets::drawIcon(size).isNull()) << size;
}

}  // namespace
