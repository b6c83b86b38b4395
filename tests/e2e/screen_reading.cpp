/*
 * Reads the clock's state from a screenshot by comparing parts of it with the program's own
 * pictures. Digits go through ReadSlot(), which looks for the nearest of ten glyphs; indicators go
 * through PictureShown(), which weighs the picture against the background; labels are judged by
 * their colours. Each of these has a result for doubt (-1, Unclear or Other), so that an
 * unexpected picture need not be forced into a valid state.
 */
#include "e2e/screen_reading.h"

#include "assets/pictures.h"
#include "support/pixels.h"

#include <algorithm>
#include <cstdlib>

namespace e2e {

using pixels::areaDifference;
using pixels::rgb32;

namespace {

// One digit slot: where it lies on the window, the first of its columns nothing covers, and
// whether it shows the glyphs shrunk to 18 x 29.
struct Slot {
    QPoint place;
    int firstVisibleColumn;
    bool small;
};

// The order is that of Face::digits, tens before ones, pair by pair, because ReadFace() fills
// digits[i] from slot i.
constexpr std::array<Slot, 6> kSlots = {{
    {layout::firstPairTens, 0, false},
    {layout::firstPairOnes, 2, false},  // its first two columns lie under firstPairTens
    {layout::secondPairTens, 0, false},
    {layout::secondPairOnes, 2, false},  // under secondPairTens
    {layout::thirdPairTens, 0, true},
    {layout::thirdPairOnes, 0, true},
}};

// Both sets are built at the first call, whichever is asked for, and then kept, since one slot
// reading needs all ten glyphs.
const std::array<QImage, 10> &Glyphs(bool small)
{
    static const auto make = [](bool scaled) {
        std::array<QImage, 10> all;
        for (int n = 0; n < 10; ++n) {
            const QImage glyph = rgb32(assets::GlyphPicture(n));
            all[size_t(n)] =
                scaled ? rgb32(glyph.scaled(18, 29, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)) : glyph;
        }
        return all;
    };
    static const std::array<QImage, 10> large = make(false);
    static const std::array<QImage, 10> little = make(true);
    return small ? little : large;
}

// The glyph the slot shows: the nearest one, if it is near enough and clearly nearer than the rest.
int ReadSlot(const QImage &shot, const Slot &slot)
{
    const auto &glyphs = Glyphs(slot.small);
    // Covered columns are taken off the width, and the same offset shifts both the place on the
    // shot and the start in the glyph, so matching pixels are compared.
    const QSize size(glyphs[0].width() - slot.firstVisibleColumn, glyphs[0].height());
    const QPoint from(slot.firstVisibleColumn, 0);
    qint64 best = -1, second = -1;
    int bestDigit = -1;
    for (int n = 0; n < 10; ++n) {
        const qint64 d = areaDifference(shot, slot.place + from, glyphs[size_t(n)], from, size);
        if (best < 0 || d < best) {
            // The old best becomes the second: distances of 900, 50 and 400 end with best 50 and
            // second 400.
            second = best;
            best = d;
            bestDigit = n;
        } else if (second < 0 || d < second) {
            second = d;
        }
    }
    const qint64 pixelCount = qint64(size.width()) * size.height();
    const bool nearEnough = best <= 3 * pixelCount;  // a few levels per pixel for rounding in a stretch
    // A small slot has 18 x 29 = 522 pixels, so best may be at most 1566, and second must lie more
    // than 5100 above it. Failing either test gives -1.
    const bool clearlyNearest = second > best + 20 * 255;
    return nearEnough && clearlyNearest ? bestDigit : -1;
}

// Whether `area` of a picture placed at `at` is what the screenshot shows there.
Shown PictureShown(const QImage &shot, const QImage &picture, QPoint at, const QRect &area)
{
    const QImage pic = rgb32(picture);
    const QImage background = rgb32(assets::BackgroundPicture());
    if (pic.isNull() || shot.isNull())
        return Shown::Unclear;
    const qint64 pixelCount = qint64(area.width()) * area.height();
    const qint64 toPicture = areaDifference(shot, at + area.topLeft(), pic, area.topLeft(), area.size());
    const qint64 toBackground =
        areaDifference(shot, at + area.topLeft(), background, at + area.topLeft(), area.size());
    const qint64 apart = areaDifference(pic, area.topLeft(), background, at + area.topLeft(), area.size());
    // The limit is twice the allowance of the tests below. For an area of 34 x 12 = 408 pixels,
    // picture and background must differ by more than 816 before a difference of up to 408 from
    // one of them counts as an answer.
    if (apart <= 2 * pixelCount)
        return Shown::Unclear;  // the picture cannot be told from what lies behind it
    if (toPicture <= pixelCount)
        return Shown::Yes;
    if (toBackground <= pixelCount)
        return Shown::No;
    return Shown::Unclear;
}

}  // namespace

bool Face::complete() const
{
    return std::all_of(digits.begin(), digits.end(), [](int d) { return d >= 0; });
}

int Face::pair(int index) const
{
    // With the digits 1 2 3 0 4 5, pair(1) takes places 2 and 3 and gives 30. One unread digit
    // makes the whole pair -1.
    const int tens = digits[size_t(2 * index)], ones = digits[size_t(2 * index + 1)];
    return tens < 0 || ones < 0 ? -1 : 10 * tens + ones;
}

QString Face::text() const
{
    QString s;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i == 2 || i == 4)
            s += ' ';
        s += digits[i] < 0 ? QChar('?') : QChar('0' + digits[i]);
    }
    return s;
}

Face ReadFace(const QImage &shot)
{
    Face face;
    if (shot.size() != layout::kWindowSize)
        return face;
    for (size_t i = 0; i < kSlots.size(); ++i)
        face.digits[i] = ReadSlot(shot, kSlots[i]);
    return face;
}

Face FaceOf(int first, int second, int third)
{
    Face f;
    // This holds for numbers from 0 to 99: 7 gives the digits 0 and 7, while 100 would give a tens
    // digit of 10.
    f.digits = {first / 10, first % 10, second / 10, second % 10, third / 10, third % 10};
    return f;
}

const char *ToString(Shown shown)
{
    switch (shown) {
    case Shown::Yes: return "shown";
    case Shown::No: return "hidden";
    default: return "unclear";
    }
}

// Each indicator is judged on rows no other indicator can cover.
Shown AmShown(const QImage &shot)
{
    return PictureShown(shot, assets::AmPicture(), layout::Am, QRect(0, 0, 34, 12));
}
Shown PmShown(const QImage &shot)
{
    return PictureShown(shot, assets::PmPicture(), layout::Pm, QRect(0, 5, 34, 12));
}
Shown RunningShown(const QImage &shot)
{
    return PictureShown(shot, assets::RunningPicture(), layout::Running, QRect(0, 5, 33, 7));
}

const char *ToString(Look look)
{
    switch (look) {
    case Look::Hidden: return "hidden";
    case Look::Plain: return "orange on black";
    case Look::Selected: return "black on red";
    default: return "neither shown nor hidden";
    }
}

Look LookOfLabel(const QImage &shot, QPoint leftTop)
{
    const QRect area(leftTop, QSize(12, layout::kLabelHeight));  // every label is at least this wide
    if (shot.size() != layout::kWindowSize)
        return Look::Other;
    if (ShowsBackground(shot, area))
        return Look::Hidden;
    int pixelCount = 0, red = 0, black = 0, redTints = 0, orangeTints = 0, brightOrange = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const auto [r, g, b] = pixels::at(shot, x, y);
            ++pixelCount;
            red += (r == 255 && g == 0 && b == 0);
            black += (r == 0 && g == 0 && b == 0);
            redTints += (g == 0 && b == 0);
            // Greyscale antialiasing of (255,128,0) on black keeps green at half of red.
            orangeTints += (b == 0 && std::abs(2 * g - r) <= 3);
            // Full orange gives 2 * 128 - 255 = 1, within the tolerance of 3.
            brightOrange += (b == 0 && r >= 200 && std::abs(2 * g - r) <= 3);
        }
    // Black pixels count as red tints as well, so the share of pure red decides: at least 40
    // percent, for example 48 of 120 pixels.
    if (redTints == pixelCount && red * 10 >= pixelCount * 4)
        return Look::Selected;
    // A wholly black area passes the first two tests, so at least one bright orange pixel is
    // required.
    if (orangeTints == pixelCount && black * 10 >= pixelCount * 4 && brightOrange > 0)
        return Look::Plain;
    return Look::Other;
}

bool ShowsBackground(const QImage &shot, const QRect &area)
{
    const QImage background = rgb32(assets::BackgroundPicture());
    // A shot of the wrong size, a null one included, gives false, so false does not prove that
    // something covers the background. The match itself must be exact, without the allowance
    // PictureShown() makes.
    if (shot.size() != layout::kWindowSize || background.size() != layout::kWindowSize)
        return false;
    return areaDifference(shot, area.topLeft(), background, area.topLeft(), area.size()) == 0;
}

}  // namespace e2e
