#pragma once
// The ten digit glyphs, drawn at the first request for one.
#include <QImage>
#include <array>

class DigitGlyphs {
public:
    static DigitGlyphs &instance();
    // Glyph n is element n; there is no other element.
    std::array<QImage, 10> glyphs;

private:
    DigitGlyphs();
};

// The glyph for digit n (0..9).
const QImage &Glyph(int n);
