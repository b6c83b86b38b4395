#pragma once
// Reading pixels back as colours, with room for shades that are only roughly fixed, and comparing
// areas of two pictures.
#include <QImage>
#include <QRect>
#include <QSize>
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

inline bool near(Rgb a, Rgb b, int tolerance) { return distance(a, b) <= tolerance; }

// Black, or one of the near-black pixels such as (8, 4, 0) that the pictures may hold.
inline bool isBlack(Rgb c) { return std::max({c.r, c.g, c.b}) <= 8; }

inline bool blackAt(const QImage &img, int x, int y) { return isBlack(at(img, x, y)); }

// Inclusive rectangle from the first and last column and row.
inline QRect cells(int x0, int y0, int x1, int y1) { return QRect(QPoint(x0, y0), QPoint(x1, y1)); }

inline int countIf(const QImage &img, const QRect &r, auto pred)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += pred(at(img, x, y)) ? 1 : 0;
    return n;
}

// A copy in the 32-bit format screenshots and grabs are compared in.
inline QImage rgb32(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

// The sum of |dr| + |dg| + |db| over an area of `a` from aAt and the same-sized area of `b` from bAt.
inline qint64 areaDifference(const QImage &a, QPoint aAt, const QImage &b, QPoint bAt, QSize size)
{
    qint64 total = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const Rgb p = at(a, aAt.x() + x, aAt.y() + y), q = at(b, bAt.x() + x, bAt.y() + y);
            total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return total;
}

}  // namespace pixels
