#pragma once
// Reading pixels back as colours, with room for shades that are only roughly fixed.
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdlib>
#include <ostream>

namespace pixels {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb &) const = default;
};

inline std::ostream &operator<<(std::ostream &os, const Rgb &c)
{
    return os << '(' << c.r << ", " << c.g << ", " << c.b << ')';
}

inline Rgb at(const QImage &img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

inline int distance(Rgb a, Rgb b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Black, or one of the near-black pixels such as (8, 4, 0) that the pictures may hold.
inline bool isBlack(Rgb c)
{
    return std::max({c.r, c.g, c.b}) <= 8;
}

inline bool blackAt(const QImage &img, int x, int y)
{
    return isBlack(at(img, x, y));
}

// Inclusive rectangle from the first and last column and row.
inline QRect cells(int x0, int y0, int x1, int y1)
{
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

inline int countIf(const QImage &img, const QRect &r, auto pred)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += pred(at(img, x, y)) ? 1 : 0;
    return n;
}

}  // namespace pixels
