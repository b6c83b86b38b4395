#include "ui/label_pictures.h"

#include <QHash>

namespace label_pictures {

// One table a scale, each drawn by its own run of label_pictures.
extern const Entry kEntries1[], kEntries2[], kEntries3[];
extern const int kEntryCount1, kEntryCount2, kEntryCount3;

namespace {

bool Matches(const Entry &e, const Look &look, const QByteArray &family, const QByteArray &caption, int scale)
{
    return e.scale == scale && e.back == look.back && e.fore == look.fore && e.height == look.height &&
           e.horizontal == int(look.horizontal) && e.pixelSize == look.font.pixelSize() &&
           e.weight == look.font.weight() && family == e.family && caption == e.caption;
}

// Decoded once each, on first use.
QImage Decoded(const Entry &e)
{
    static QHash<const Entry *, QImage> decoded;
    auto found = decoded.constFind(&e);
    if (found != decoded.constEnd())
        return *found;
    QImage picture(e.width, e.height * e.scale, QImage::Format_RGB32);
    const unsigned char *index = e.pixels;
    for (int y = 0; y < picture.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < e.width; ++x)
            row[x] = e.colours[*index++];
    }
    picture.setDevicePixelRatio(e.scale);
    decoded.insert(&e, picture);
    return picture;
}

}  // namespace

QImage Picture(const Look &look, int scale)
{
    // A font with settings beyond those the pictures were drawn with is not the pictures' font.
    if (look.font.italic() || look.font.letterSpacing() != 0 || look.font.stretch() != QFont::AnyStretch)
        return {};
    const Entry *const tables[] = {kEntries1, kEntries2, kEntries3};
    const int counts[] = {kEntryCount1, kEntryCount2, kEntryCount3};
    if (scale < 1 || scale > 3)
        return {};
    const QByteArray family = look.font.family().toUtf8();
    const QByteArray caption = look.caption.toUtf8();
    for (int i = 0; i < counts[scale - 1]; ++i)
        if (Matches(tables[scale - 1][i], look, family, caption, scale))
            return Decoded(tables[scale - 1][i]);
    return {};
}

}  // namespace label_pictures
