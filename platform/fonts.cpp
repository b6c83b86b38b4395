#include "platform/fonts.h"

namespace platform {
namespace {

// Nothing maps the design's family names to the installed Japanese fonts by itself.
void SubstituteOnce()
{
    static const bool done = [] {
        QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic");
        QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐ明朝"), "IPAPMincho");
        return true;
    }();
    (void)done;
}

}  // namespace

QFont DesignFont(const char *family, int pixelSize, int weight)
{
    SubstituteOnce();
    // Asked for by the design's name, which no installed font has, Qt would look for fallbacks of that
    // name, then of its substitute, before it took the substitute: two font sorts for each font, for
    // characters the face never shows. Asked for by the substitute, the fallbacks wait for a character
    // the font lacks.
    QFont font(QFont::substitute(QString::fromUtf8(family)));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

}  // namespace platform
