#include "assets/pictures.h"
#include "support/pixels.h"

#include <QSet>
#include <gtest/gtest.h>
#include <vector>

using namespace pixels;

namespace {

const std::vector<Rgb> kVgaPalette = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

TEST(Icon, SixteenColourPaletteOnly)
{
    const QImage img = assets::IconPicture();
    ASSERT_EQ(img.size(), QSize(32, 32));
    EXPECT_FALSE(img.hasAlphaChannel());
    QSet<QRgb> used;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Rgb c = at(img, x, y);
            EXPECT_NE(std::find(kVgaPalette.begin(), kVgaPalette.end(), c), kVgaPalette.end())
                << x << "," << y << " " << c;
            used.insert(qRgb(c.r, c.g, c.b));
        }
    }
    for (QRgb needed : {qRgb(0, 0, 0), qRgb(128, 0, 0), qRgb(255, 0, 0)})
        EXPECT_TRUE(used.contains(needed)) << std::hex << needed;
}

TEST(Icon, RedEmblemOnBlackWithAnOutlinedFill)
{
    const QImage img = assets::IconPicture();
    for (QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        EXPECT_TRUE(blackAt(img, corner.x(), corner.y()));
    int fill = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (at(img, x, y) != Rgb{128, 0, 0})
                continue;
            ++fill;
            // the dark fill never meets the black ground: the bright outline is in between
            for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint q = QPoint(x, y) + d;
                EXPECT_TRUE(img.rect().contains(q) && !blackAt(img, q.x(), q.y())) << x << "," << y;
            }
        }
    }
    EXPECT_GE(fill, 32 * 32 / 4) << "the emblem should fill a good part of the icon";
}

} // namespace
