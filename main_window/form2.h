#pragma once
// Holds the ten digit glyphs; never shown. Loaded at the first request for a glyph.
#include <QImage>
#include <array>

class Form2 {
public:
    static Form2 &Instance();
    // Glyph n is element n; there is no other element.
    std::array<QImage, 10> Picture1;

private:
    Form2();
};

// The glyph for digit n (0..9).
const QImage &Glyph(int n);
