#include "assets/pictures.h"

// Placeholder pictures until the drawings land: plain black of the right sizes.
namespace assets {
namespace {
QImage black(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}
}  // namespace
QImage BackgroundPicture() { static QImage p = black(204, 104); return p; }
QImage GlyphPicture(int) { static QImage p = black(20, 35); return p; }
QImage ColonPicture() { static QImage p = black(12, 37); return p; }
QImage RunningPicture() { static QImage p = black(33, 17); return p; }
QImage AmPicture() { static QImage p = black(34, 17); return p; }
QImage PmPicture() { static QImage p = black(34, 17); return p; }
QImage IconPicture() { static QImage p = black(32, 32); return p; }
}  // namespace assets
