// The 32 x 32 window icon: a red clock face on black, in colours of the standard 16-colour palette.
#include "assets/drawings.h"
#include "assets/pixel_art.h"

namespace assets {
namespace {

using namespace art;

constexpr int kSize = 32;
constexpr Rgb kBrightRed{255, 0, 0};
constexpr Rgb kDarkRed{128, 0, 0};

// Measured in half pixels from the centre, which lies between pixels 15 and 16.
bool insideFace(int x, int y)
{
    constexpr int kRadius = 14;
    const int dx = 2 * x - (kSize - 1);
    const int dy = 2 * y - (kSize - 1);
    return dx * dx + dy * dy <= 4 * kRadius * kRadius;
}

bool onRim(int x, int y)
{
    return insideFace(x, y) &&
           !(insideFace(x - 1, y) && insideFace(x + 1, y) && insideFace(x, y - 1) && insideFace(x, y + 1));
}

void fillRect(QImage &img, int left, int top, int width, int height, Rgb c)
{
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x)
            put(img, x, y, c);
    }
}

}  // namespace

QImage drawIcon()
{
    QImage img = blackImage(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (insideFace(x, y))
                put(img, x, y, onRim(x, y) ? kBrightRed : kDarkRed);
        }
    }
    // hour marks at 12, 3, 6 and 9
    fillRect(img, 15, 4, 2, 2, kBrightRed);
    fillRect(img, 26, 15, 2, 2, kBrightRed);
    fillRect(img, 15, 26, 2, 2, kBrightRed);
    fillRect(img, 4, 15, 2, 2, kBrightRed);
    // hands at three o'clock: a long one up, a short one to the right
    fillRect(img, 15, 8, 2, 9, kBrightRed);
    fillRect(img, 15, 15, 8, 2, kBrightRed);
    return img;
}

}  // namespace assets
