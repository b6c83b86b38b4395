// The colon and the three small indicators: running, AM and PM.
#include "assets/drawings.h"
#include "assets/kanji_bitmaps.h"
#include "assets/pixel_art.h"

#include <string_view>

namespace assets {
namespace {

using namespace art;

// ---- colon ------------------------------------------------------------------------------------

// A round dot in the digits' orange: '#' core, '-' rim, '.' rim corner, ',' faint shadow.
constexpr std::string_view kDot[] = {".--.", "-##-", "-##-", ".--."};
constexpr std::string_view kDotShadow = " ,, ";

Rgb dotColour(char c)
{
    switch (c) {
    case '#': return {255, 151, 7};
    case '-': return {206, 114, 8};
    case '.': return {114, 65, 7};
    case ',': return {48, 23, 0};
    }
    return kBlack;
}

void drawRow(QImage &img, std::string_view row, int left, int y)
{
    for (int i = 0; i < int(row.size()); ++i) {
        if (row[i] != ' ')
            put(img, left + i, y, dotColour(row[i]));
    }
}

void drawDot(QImage &img, int left, int top)
{
    for (int i = 0; i < int(std::size(kDot)); ++i)
        drawRow(img, kDot[i], left, top + i);
}

// ---- running indicator ------------------------------------------------------------------------

constexpr int kRunW = 33;
constexpr int kRunH = 17;

bool onFrame(int x, int y) { return x < 2 || x > kRunW - 3 || y < 2 || y > kRunH - 3; }

// Dashes of five with gaps of two along the top and bottom, of five with gaps of one down the
// sides; both patterns meet in full dashes at the corners.
bool onDash(int x, int y)
{
    const bool alongTopOrBottom = y < 2 || y > kRunH - 3;
    return alongTopOrBottom ? x % 7 < 5 : y % 6 < 5;
}

Rgb frameColour(int x, int y)
{
    const bool outer = x == 0 || x == kRunW - 1 || y == 0 || y == kRunH - 1;
    if (outer)
        return {253, 0, 0};
    if (y == kRunH - 2 && x >= 2 && x <= kRunW - 3)
        return {140, 0, 0};
    return {238, 0, 0};
}

// Dim so that the kanji stay in the background of the lit digits.
Rgb runningInk(int y) { return mix(Rgb{172, 98, 0}, Rgb{114, 65, 7}, y, 5, 11); }

// ---- AM / PM ----------------------------------------------------------------------------------

constexpr int kAmPmW = 34;
constexpr int kAmPmH = 17;
constexpr int kTextW = 25;  // columns 0..24; the hazard block fills the rest
constexpr Rgb kTextFrame{40, 32, 23};

using Capital = std::array<std::uint8_t, 5>;
constexpr Capital kCapitalA = {0x70, 0x88, 0xf8, 0x88, 0x88};
constexpr Capital kCapitalP = {0xf0, 0x88, 0xf0, 0x80, 0x80};
constexpr Capital kCapitalM = {0x88, 0xd8, 0xa8, 0x88, 0x88};

constexpr int kKanjiTop = 2;
constexpr int kCapitalTop = 11;

Rgb kanjiInk(int y) { return mix(Rgb{230, 131, 0}, Rgb{164, 89, 7}, y, kKanjiTop, kKanjiTop + 6); }

Rgb capitalInk(int y) { return mix(Rgb{230, 131, 0}, Rgb{164, 89, 7}, y, kCapitalTop, kCapitalTop + 4); }

void drawTextFrame(QImage &img)
{
    for (int x = 0; x < kTextW; ++x) {
        put(img, x, 0, kTextFrame);
        put(img, x, kAmPmH - 1, kTextFrame);
    }
    for (int y = 0; y < kAmPmH; ++y)
        put(img, 0, y, kTextFrame);
}

// Red crossed by one-pixel black stripes five apart, each one column further left a row down.
void drawHazard(QImage &img)
{
    for (int y = 0; y < kAmPmH; ++y) {
        const Rgb red{mix(253, 238, y, 0, kAmPmH - 1), 0, 0};
        for (int x = kTextW; x < kAmPmW; ++x)
            put(img, x, y, (x + y) % 5 == 0 ? kBlack : red);
    }
}

}  // namespace

QImage drawColon()
{
    QImage img = blackImage(12, 37);
    drawDot(img, 4, 10);
    drawRow(img, kDotShadow, 4, 14);
    drawDot(img, 4, 23);
    return img;
}

QImage drawRunning()
{
    QImage img = blackImage(kRunW, kRunH);
    for (int y = 0; y < kRunH; ++y) {
        for (int x = 0; x < kRunW; ++x) {
            if (onFrame(x, y) && onDash(x, y))
                put(img, x, y, frameColour(x, y));
        }
    }
    stamp(img, kKei, 4, 5, runningInk);
    stamp(img, kSoku, 13, 5, runningInk);
    stamp(img, kChuu, 22, 5, runningInk);
    return img;
}

QImage drawAmPm(bool afternoon)
{
    QImage img = blackImage(kAmPmW, kAmPmH);
    drawTextFrame(img);
    stamp(img, kGo, 3, kKanjiTop, kanjiInk);
    stamp(img, afternoon ? kAto : kZen, 14, kKanjiTop, kanjiInk);
    stamp(img, afternoon ? kCapitalP : kCapitalA, 4, kCapitalTop, capitalInk);
    stamp(img, kCapitalM, 15, kCapitalTop, capitalInk);
    drawHazard(img);
    return img;
}

}  // namespace assets
