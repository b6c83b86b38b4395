#pragma once
// Small integer-only helpers for drawing pixel art: no floating point and no painter, so every
// machine produces the same pixels.
#include <QImage>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace assets::art {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

constexpr Rgb kBlack{0, 0, 0};

// Value at x on the straight line from a (at x0) to b (at x1), rounded to the nearest integer.
constexpr int mix(int a, int b, int x, int x0, int x1)
{
    if (x1 == x0)
        return a;
    const int span = x1 - x0;
    const int sum = a * (x1 - x) + b * (x - x0);
    return (2 * sum + span) / (2 * span);
}

constexpr Rgb mix(Rgb a, Rgb b, int x, int x0, int x1)
{
    return {mix(a.r, b.r, x, x0, x1), mix(a.g, b.g, x, x0, x1), mix(a.b, b.b, x, x0, x1)};
}

constexpr Rgb dimmed(Rgb c, int num, int den) { return {c.r * num / den, c.g * num / den, c.b * num / den}; }

// A colour fixed at one position of a gradient; positions ascend.
struct Stop {
    int at;
    Rgb colour;
};

// Piecewise-linear gradient through the stops, flat beyond the first and the last.
constexpr Rgb gradient(std::span<const Stop> stops, int x)
{
    if (x <= stops.front().at)
        return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (x <= stops[i].at)
            return mix(stops[i - 1].colour, stops[i].colour, x, stops[i - 1].at, stops[i].at);
    }
    return stops.back().colour;
}

inline QImage blackImage(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 0));
    return img;
}

inline void put(QImage &img, int x, int y, Rgb c) { img.setPixel(x, y, qRgb(c.r, c.g, c.b)); }

// Draws the set bits of a bitmap (one byte a row, bit 7 leftmost) at left/top; colourAt(y) gives the
// ink colour of image row y, so text can be shaded from top to bottom.
template <std::size_t Rows, typename ColourAt>
void stamp(QImage &img, const std::array<std::uint8_t, Rows> &bits, int left, int top, ColourAt colourAt)
{
    for (int row = 0; row < int(Rows); ++row) {
        for (int col = 0; col < 8; ++col) {
            if (bits[row] & (0x80u >> col))
                put(img, left + col, top + row, colourAt(top + row));
        }
    }
}

}  // namespace assets::art
