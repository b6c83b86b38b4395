#include "ui/digit_glyphs.h"

#include "assets/pictures.h"

#include <cassert>

DigitGlyphs &DigitGlyphs::instance()
{
    static DigitGlyphs *set = new DigitGlyphs;  // never destroyed: the program ends without unloading it
    return *set;
}

DigitGlyphs::DigitGlyphs()
{
    for (int n = 0; n < 10; ++n)
        glyphs[size_t(n)] = assets::GlyphPicture(n);
}

const QImage &Glyph(int n)
{
    assert(n >= 0 && n <= 9);
    return DigitGlyphs::instance().glyphs[size_t(n)];
}
