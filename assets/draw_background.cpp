// The 204 x 104 face of the main window: a coloured frame around a black panel.
#include "assets/drawings.h"
#include "assets/pixel_art.h"

namespace assets {
namespace {

using namespace art;

constexpr int kWidth = 204;
constexpr int kHeight = 104;

// A 256-colour picture: every channel of a shade goes to the nearest multiple of 5 (52 levels, 0
// to 255). The eye cannot tell the gradients from smooth ones, and the picture keeps well under 256
// colours instead of some 800.
constexpr int kLevelStep = 5;

constexpr int toLevel(int v) { return (v + kLevelStep / 2) / kLevelStep * kLevelStep; }

void putShade(QImage &img, int x, int y, Rgb c)
{
    put(img, x, y, {toLevel(c.r), toLevel(c.g), toLevel(c.b)});
}

constexpr Stop kTopBand[] = {
    {2, {253, 168, 0}},   {40, {253, 197, 0}},  {70, {246, 221, 0}}, {90, {246, 221, 0}},
    {100, {206, 222, 0}}, {140, {123, 214, 0}}, {200, {8, 206, 0}},
};

constexpr Stop kLowerBar[] = {
    {11, {253, 155, 0}},  {20, {253, 168, 0}},  {100, {253, 221, 0}},
    {110, {253, 221, 0}}, {150, {197, 238, 0}}, {199, {82, 214, 0}},
};

// A stepped edge: from `fromRow` on (until the next entry) the edge lies at `column`.
struct Step {
    int fromRow;
    int column;
};

// Last column of the left wedge; it narrows by one column about every three rows.
constexpr Step kWedgeEdge[] = {
    {17, 19}, {34, 18}, {36, 17}, {39, 16}, {42, 15}, {45, 14}, {48, 13}, {51, 12}, {54, 11},
    {57, 10}, {60, 9},  {63, 8},  {66, 7},  {69, 6},  {73, 5},  {75, 4},  {79, 3},  {81, 2},
};
constexpr int kWedgeLastRow = 84;

// First column of the lower bar, slanting parallel to the wedge.
constexpr Step kBarStart[] = {
    {70, 20}, {71, 19}, {73, 18}, {75, 17}, {76, 16}, {78, 15}, {80, 14}, {82, 13}, {83, 12}, {85, 11},
};

constexpr int stepColumn(std::span<const Step> steps, int row)
{
    int column = steps.front().column;
    for (const Step &s : steps) {
        if (s.fromRow <= row)
            column = s.column;
    }
    return column;
}

// The stripe that carries the bar's slant on down to the corner: its left column at a few rows,
// straight in between.
struct Anchor {
    int row;
    int left;
};
constexpr Anchor kStripe[] = {{87, 10}, {90, 8}, {95, 5}, {100, 2}, {101, 2}};
constexpr int kStripeWidth = 4;

int stripeLeft(int row)
{
    for (std::size_t i = 1; i < std::size(kStripe); ++i) {
        if (row <= kStripe[i].row)
            return mix(kStripe[i - 1].left, kStripe[i].left, row, kStripe[i - 1].row, kStripe[i].row);
    }
    return kStripe[std::size(kStripe) - 1].left;
}

void drawTopBand(QImage &img)
{
    for (int x = 2; x <= 201; ++x) {
        const Rgb c = gradient(kTopBand, x);
        for (int y = 2; y <= 15; ++y)
            putShade(img, x, y, c);
        putShade(img, x, 16, dimmed(c, 2, 3));
    }
}

// Deeper orange further down, and a darker tip; slightly lighter towards the black panel.
Rgb wedgeColour(int x, int y)
{
    const int across = mix(0, 13, x, 2, 19);
    if (y <= 70)
        return {253, mix(155, 137, y, 17, 70) + across, 0};
    const int red = y <= 72 ? 253 : mix(253, 224, y, 72, kWedgeLastRow);
    return {red, mix(137, 116, y, 70, kWedgeLastRow) + across, 0};
}

void drawWedge(QImage &img)
{
    for (int y = 17; y <= kWedgeLastRow; ++y) {
        for (int x = 2; x <= stepColumn(kWedgeEdge, y); ++x)
            putShade(img, x, y, wedgeColour(x, y));
    }
}

void drawRightStrip(QImage &img)
{
    for (int y = 17; y <= 101; ++y) {
        const Rgb c = mix(Rgb{24, 206, 0}, Rgb{107, 214, 0}, y, 17, 101);
        putShade(img, 200, y, c);
        putShade(img, 201, y, c);
    }
}

// Its two top rows run on to the right strip; the rest stops short of the black box.
void drawLowerBar(QImage &img)
{
    for (int y = 70; y <= 85; ++y) {
        const int last = y <= 71 ? 199 : 150;
        for (int x = stepColumn(kBarStart, y); x <= last; ++x)
            putShade(img, x, y, gradient(kLowerBar, x));
    }
    for (int x = stepColumn(kBarStart, 86); x <= 150; ++x)
        putShade(img, x, 86, dimmed(gradient(kLowerBar, x), 3, 4));
}

void drawThinLines(QImage &img)
{
    for (int x = 22; x <= 201; ++x) {
        putShade(img, x, 88, mix(Rgb{66, 45, 0}, Rgb{32, 56, 0}, x, 22, 201));
        putShade(img, x, 89, mix(Rgb{188, 106, 0}, Rgb{82, 148, 0}, x, 22, 201));
    }
}

void drawLowerLeftStripe(QImage &img)
{
    for (int y = 87; y <= 101; ++y) {
        const Rgb c = mix(Rgb{253, 147, 0}, Rgb{253, 131, 0}, y, 87, 101);
        const int left = stripeLeft(y);
        for (int x = left; x < left + kStripeWidth; ++x)
            putShade(img, x, y, c);
    }
}

}  // namespace

// Everything not drawn stays black: the margin, the panel, the box and the bottom strip.
QImage drawBackground()
{
    QImage img = blackImage(kWidth, kHeight);
    drawTopBand(img);
    drawWedge(img);
    drawRightStrip(img);
    drawLowerBar(img);
    drawThinLines(img);
    drawLowerLeftStripe(img);
    return img;
}

}  // namespace assets
