// The program's icon: a red clock face on black, in colours of the standard 16-colour palette,
// its hands at three o'clock. 16, 24, 32 and 48 pixels are each drawn on their own grid; the
// larger theme sizes repeat the 32 x 32 one pixel for pixel, as the window's own pixel art does.
#include "assets/drawings.h"
#include "assets/pixel_art.h"

#include <QTextStream>
#include <algorithm>
#include <array>
#include <optional>

namespace assets {
namespace {

using namespace art;

constexpr Rgb kBrightRed{255, 0, 0};
constexpr Rgb kDarkRed{128, 0, 0};

// The measurements of one size, chosen for its grid. The centre lies between pixels size/2 - 1
// and size/2, so every width across it is even.
struct IconLayout {
    int size;
    int faceRadius;  // in half pixels
    int rimWidth;    // bright outline of the face
    int markWidth;   // each hour mark along the rim, and its depth towards the centre
    int markDepth;
    int markInset;  // from the icon's edge to the mark
    int handWidth;
    int longHandTop;   // top row of the hand pointing up
    int shortHandEnd;  // right column of the hand pointing to three
};

constexpr IconLayout kLayouts[] = {
    {16, 14, 1, 2, 1, 3, 2, 5, 10},
    {24, 22, 1, 2, 2, 3, 2, 6, 16},
    {32, 28, 1, 2, 2, 4, 2, 8, 22},
    {48, 42, 2, 4, 3, 6, 4, 12, 33},
};

std::optional<IconLayout> layoutFor(int size)
{
    for (const IconLayout &l : kLayouts) {
        if (l.size == size)
            return l;
    }
    return std::nullopt;
}

bool insideFace(const IconLayout &l, int x, int y)
{
    const int dx = 2 * x - (l.size - 1);
    const int dy = 2 * y - (l.size - 1);
    return dx * dx + dy * dy <= l.faceRadius * l.faceRadius;
}

bool onRim(const IconLayout &l, int x, int y)
{
    if (!insideFace(l, x, y))
        return false;
    for (int k = 1; k <= l.rimWidth; ++k) {
        if (!insideFace(l, x - k, y) || !insideFace(l, x + k, y) || !insideFace(l, x, y - k) ||
            !insideFace(l, x, y + k))
            return true;
    }
    return false;
}

struct Box {
    int left, top, width, height;
};

// The four hour marks at 12, 3, 6 and 9, then the long and the short hand.
std::array<Box, 6> brightShapes(const IconLayout &l)
{
    const int centre = l.size / 2;
    const int across = centre - l.markWidth / 2;
    const int far = l.size - l.markInset - l.markDepth;
    const int hand = centre - l.handWidth / 2;
    return {{
        {across, l.markInset, l.markWidth, l.markDepth},
        {far, across, l.markDepth, l.markWidth},
        {across, far, l.markWidth, l.markDepth},
        {l.markInset, across, l.markDepth, l.markWidth},
        {hand, l.longHandTop, l.handWidth, centre + l.handWidth / 2 - l.longHandTop},
        {hand, hand, l.shortHandEnd - hand + 1, l.handWidth},
    }};
}

QImage drawLayout(const IconLayout &l)
{
    QImage img = blackImage(l.size, l.size);
    for (int y = 0; y < l.size; ++y) {
        for (int x = 0; x < l.size; ++x) {
            if (insideFace(l, x, y))
                put(img, x, y, onRim(l, x, y) ? kBrightRed : kDarkRed);
        }
    }
    for (const Box &b : brightShapes(l)) {
        for (int y = b.top; y < b.top + b.height; ++y) {
            for (int x = b.left; x < b.left + b.width; ++x)
                put(img, x, y, kBrightRed);
        }
    }
    return img;
}

// Each pixel becomes a factor x factor block.
QImage enlarged(const QImage &in, int factor)
{
    QImage out(in.width() * factor, in.height() * factor, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, in.pixel(x / factor, y / factor));
    }
    return out;
}

}  // namespace

QImage drawIcon() { return drawLayout(*layoutFor(32)); }

QImage drawIcon(int size)
{
    if (const auto layout = layoutFor(size))
        return drawLayout(*layout);
    if (std::ranges::find(kIconSizes, size) != std::end(kIconSizes))
        return enlarged(drawIcon(), size / 32);
    return {};
}

// The 32 x 32 layout as shapes: the face's disc with its outline drawn inside the edge, as the
// pixels have it.
QByteArray drawIconSvg()
{
    const IconLayout l = *layoutFor(32);
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << l.size << "\" height=\"" << l.size
        << "\" viewBox=\"0 0 " << l.size << ' ' << l.size << "\">\n"
        << "  <rect width=\"" << l.size << "\" height=\"" << l.size << "\" fill=\"#000000\"/>\n"
        << "  <circle cx=\"" << l.size / 2.0 << "\" cy=\"" << l.size / 2.0 << "\" r=\""
        << (l.faceRadius - l.rimWidth) / 2.0 << "\" fill=\"#800000\" stroke=\"#ff0000\" stroke-width=\""
        << l.rimWidth << "\"/>\n";
    for (const Box &b : brightShapes(l)) {
        out << "  <rect x=\"" << b.left << "\" y=\"" << b.top << "\" width=\"" << b.width << "\" height=\""
            << b.height << "\" fill=\"#ff0000\"/>\n";
    }
    out << "</svg>\n";
    out.flush();
    return svg.toUtf8();
}

}  // namespace assets
