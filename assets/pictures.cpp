#include "assets/pictures.h"

#include "assets/drawings.h"

#include <array>

namespace assets {

QImage BackgroundPicture()
{
    static const QImage picture = drawBackground();
    return picture;
}

QImage GlyphPicture(int digit)
{
    // The first call draws all ten digits, whichever one it asks for.
    static const std::array<QImage, 10> glyphs = [] {
        std::array<QImage, 10> all;
        for (int n = 0; n < 10; ++n)
            all[n] = drawGlyph(n);
        return all;
    }();
    // Keeps the index below within the array; other digits get a null image.
    if (digit < 0 || digit > 9)
        return {};  // the set has no other members
    return glyphs[digit];
}

QImage ColonPicture()
{
    static const QImage picture = drawColon();
    return picture;
}

QImage RunningPicture()
{
    static const QImage picture = drawRunning();
    return picture;
}

QImage AmPicture()
{
    static const QImage picture = drawAmPm(false);
    return picture;
}

QImage PmPicture()
{
    static const QImage picture = drawAmPm(true);
    return picture;
}

QImage IconPicture()
{
    static const QImage picture = drawIcon();
    return picture;
}

QImage NotificationIconPicture()
{
    static const QImage picture = drawIcon(32);
    return picture;
}

}  // namespace assets
