#include "main_window/form2.h"

#include "assets/pictures.h"

#include <cassert>

Form2 &Form2::Instance()
{
    static Form2 *form = new Form2;  // never destroyed: the program ends without unloading it
    return *form;
}

Form2::Form2()
{
    for (int n = 0; n < 10; ++n)
        Picture1[size_t(n)] = assets::GlyphPicture(n);
}

const QImage &Glyph(int n)
{
    assert(n >= 0 && n <= 9);
    return Form2::Instance().Picture1[size_t(n)];
}
