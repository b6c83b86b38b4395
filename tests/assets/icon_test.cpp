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

int alphaAt(const QImage &img, int x, int y) { return qAlpha(img.pixel(x, y)); }

bool transparentAt(const QImage &img, QPoint p)
{
    return !img.rect().contains(p) || alphaAt(img, p.x(), p.y()) == 0;
}

const QPoint kNeighbours[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// Within two pixels of the transparent ground: on the face's edge, where a slanted stretch of it
// is two pixels wide.
bool nearGround(const QImage &img, int x, int y)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (transparentAt(img, QPoint(x + dx, y + dy)))
                return true;
        }
    }
    return false;
}

class DrawnIcon : public ::testing::TestWithParam<int> {
protected:
    const int size = GetParam();
    const QImage img = assets::drawIcon(size);
};

// Opaque pixels in palette colours only, on a transparent ground. Partial alpha is the smoothed
// outer edge of the larger sizes: bright red, next to the transparent ground.
TEST_P(DrawnIcon, PaletteColoursOnATransparentGround)
{
    ASSERT_EQ(img.size(), QSize(size, size));
    ASSERT_TRUE(img.hasAlphaChannel());
    const int last = size - 1;
    for (QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        EXPECT_EQ(alphaAt(img, corner.x(), corner.y()), 0) << corner.x() << "," << corner.y();
    QSet<QRgb> used;
    int partial = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int alpha = alphaAt(img, x, y);
            const Rgb c = at(img, x, y);
            if (alpha == 255) {
                EXPECT_NE(std::find(kVgaPalette.begin(), kVgaPalette.end(), c), kVgaPalette.end())
                    << x << "," << y << " " << c;
                used.insert(qRgb(c.r, c.g, c.b));
            } else if (alpha > 0) {
                ++partial;
                EXPECT_EQ(c, kBrightRed) << x << "," << y;
                EXPECT_TRUE(nearGround(img, x, y))
                    << x << "," << y << " is partly transparent inside the face";
            }
        }
    }
    for (QRgb needed : {qRgb(128, 0, 0), qRgb(255, 0, 0)})
        EXPECT_TRUE(used.contains(needed)) << std::hex << needed;
    if (size >= 64)
        EXPECT_GT(partial, 0) << "the edge of a large icon should be smoothed";
    else
        EXPECT_EQ(partial, 0) << "a small icon stays crisp pixel art";
}

TEST_P(DrawnIcon, RedEmblemWithAnOutlinedFill)
{
    ASSERT_EQ(img.size(), QSize(size, size));
    int fill = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (alphaAt(img, x, y) != 255 || at(img, x, y) != kDarkRed)
                continue;
            ++fill;
            // the dark fill never meets the ground: the bright outline is in between
            for (QPoint d : kNeighbours) {
                const QPoint q = QPoint(x, y) + d;
                EXPECT_TRUE(img.rect().contains(q) && alphaAt(img, q.x(), q.y()) == 255) << x << "," << y;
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
            const char k = alphaAt(img, p.x(), p.y()) == 0 ? 't'
                           : c == kDarkRed                 ? 'd'
                           : c == kBrightRed               ? 'r'
                                                           : '?';
            if (runs.empty() || runs.back() != k)
                runs += k;
            if (runs.size() == 6)
                break;
        }
        EXPECT_EQ(runs, "trdrdr") << "from the " << w.from;
    }
}

// An enlargement by f is made of uniform f x f blocks; a face drawn on its own grid steps along
// its edge one pixel at a time, so some block of every such factor is mixed.
TEST_P(DrawnIcon, DrawnForItsSizeNotEnlarged)
{
    ASSERT_EQ(img.size(), QSize(size, size));
    for (int f = 2; size / f >= 8; ++f) {
        if (size % f != 0)
            continue;
        bool mixedBlock = false;
        for (int by = 0; by < size && !mixedBlock; by += f) {
            for (int bx = 0; bx < size && !mixedBlock; bx += f) {
                for (int y = by; y < by + f && !mixedBlock; ++y) {
                    for (int x = bx; x < bx + f && !mixedBlock; ++x)
                        mixedBlock = img.pixel(x, y) != img.pixel(bx, by);
                }
            }
        }
        EXPECT_TRUE(mixedBlock) << "the " << size << " px icon is a smaller one enlarged " << f << " times";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DrawnIcon, ::testing::ValuesIn(assets::kIconSizes),
                         [](const auto &row) { return std::to_string(row.param) + "px"; });

// The window's icon stays opaque: the 32 x 32 face on black.
TEST(Icon, TheWindowsIconIsThe32OnBlack)
{
    const QImage window = assets::IconPicture();
    const QImage face = assets::drawIcon(32);
    ASSERT_EQ(window.size(), QSize(32, 32));
    EXPECT_EQ(window, assets::drawIcon());
    int differing = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb expected = qAlpha(face.pixel(x, y)) == 0 ? qRgb(0, 0, 0) : face.pixel(x, y);
            differing += qAlpha(window.pixel(x, y)) != 255 || window.pixel(x, y) != expected;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(Icon, NoneAtOtherSizes)
{
    for (int size : {0, 8, 20, 33, 96})
        EXPECT_TRUE(assets::drawIcon(size).isNull()) << size;
}

}  // namespace
