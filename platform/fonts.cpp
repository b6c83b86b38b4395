#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>
#include <future>
#include <thread>

namespace platform {
namespace {

std::future<void> &FontSetUp()
{
    static std::future<void> done;
    return done;
}

// Qt's font database reads the same configuration with FcInit, which returns at once when it is
// loaded already. Were both to read it at the same time, each would do the whole work, so the first
// font waits for this thread instead.
void WaitForFontSetUp()
{
    if (FontSetUp().valid())
        FontSetUp().wait();
}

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

void StartFontSetUp()
{
    if (FontSetUp().valid())
        return;
    std::promise<void> loaded;
    FontSetUp() = loaded.get_future();
    // Detached: a start that hands over to a running clock may end before it is done.
    std::thread([loaded = std::move(loaded)]() mutable {
        FcInit();
        loaded.set_value();
    }).detach();
}

QFont DesignFont(const char *family, int pixelSize, int weight)
{
    SubstituteOnce();
    WaitForFontSetUp();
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
