// The program's icon: a red clock face, its hands at three o'clock, in colours of the standard
// 16-colour palette. Every theme size is drawn on its own grid, transparent around the face; from
// 64 pixels up the face's outer edge is smoothed with partial alpha. The window's own icon is the
// 32 x 32 one on black, fully opaque.
#include "assets/drawings.h"
#include "assets/pixel_art.h"

#include <QTextStream>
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
    bool smoothEdge;   // the face's outer edge in partial alpha
};

constexpr IconLayout kLayouts[] = {
    {16, 14, 1, 2, 1, 3, 2, 5, 10, false},        {24, 22, 1, 2, 2, 3, 2, 6, 16, false},
    {32, 28, 1, 2, 2, 4, 2, 8, 22, false},        {48, 42, 2, 4, 3, 6, 4, 12, 33, false},
    {64, 56, 2, 4, 4, 8, 4, 16, 45, true},        {128, 112, 4, 8, 8, 16, 8, 32, 91, true},
    {256, 224, 7, 14, 14, 32, 14, 64, 182, true},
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

// How much of pixel x, y the face covers, in sixteenths: four by four samples.
int faceCoverage(const IconLayout &l, int x, int y)
{
    const int r = 4 * l.faceRadius;  // in eighths of a pixel
    int covered = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            const int dx = 8 * x + 2 * sx + 1 - 4 * l.size;
            const int dy = 8 * y + 2 * sy + 1 - 4 * l.size;
            covered += dx * dx + dy * dy <= r * r;
        }
    }
    return covered;
}

bool onRim(const IconLayout &l, int x, int y)
{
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

void putFace(const IconLayout &l, QImage &img, int x, int y)
{
    if (l.smoothEdge) {
        const int coverage = faceCoverage(l, x, y);
        if (coverage == 0)
            return;
        if (coverage < 16) {
            img.setPixel(x, y, qRgba(kBrightRed.r, kBrightRed.g, kBrightRed.b, (255 * coverage + 8) / 16));
            return;
        }
    }
    if (insideFace(l, x, y))
        put(img, x, y, onRim(l, x, y) ? kBrightRed : kDarkRed);
}

// The face on a transparent ground.
QImage drawLayout(const IconLayout &l)
{
    QImage img(l.size, l.size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < l.size; ++y) {
        for (int x = 0; x < l.size; ++x)
            putFace(l, img, x, y);
    }
    for (const Box &b : brightShapes(l)) {
        for (int y = b.top; y < b.top + b.height; ++y) {
            for (int x = b.left; x < b.left + b.width; ++x)
                put(img, x, y, kBrightRed);
        }
    }
    return img;
}

}  // namespace

QImage drawIcon()
{
    QImage img = blackImage(32, 32);
    const QImage face = drawLayout(*layoutFor(32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (qAlpha(face.pixel(x, y)) != 0)
                img.setPixel(x, y, face.pixel(x, y));
        }
    }
    return img;
}

QImage drawIcon(int size)
{
    if (const auto layout = layoutFor(size))
        return drawLayout(*layout);
    return {};
}

// The 32 x 32 layout as shapes on a transparent ground: the face's disc with its outline drawn
// inside the edge, as the pixels have it.
QByteArray drawIconSvg()
{
    const IconLayout l = *layoutFor(32);
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << l.size << "\" height=\"" << l.size
        << "\" viewBox=\"0 0 " << l.size << ' ' << l.size << "\">\n"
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
