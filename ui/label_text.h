#pragma once
// A label's caption drawn through the font system: the labels' fallback when they have no picture
// of a caption, and what the pictures themselves are drawn with when the program is built.
#include <QFont>
#include <QPainter>
#include <QRgb>
#include <QString>

namespace label_text {

// The width that fits the caption: emboldened text inks past its advance, so a pixel either side
// keeps it off the box's edges.
int FittedWidth(const QFont &font, const QString &caption);

// The opaque box `box` with the caption on it, aligned by `horizontal` and centred vertically.
void Paint(QPainter &p, const QRect &box, const QFont &font, Qt::Alignment horizontal, const QString &caption,
           QRgb back, QRgb fore);

}  // namespace label_text
