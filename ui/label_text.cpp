#include "ui/label_text.h"

#include <QFontMetrics>
#include <algorithm>

namespace label_text {

int FittedWidth(const QFont &font, const QString &caption)
{
    const QFontMetrics metrics(font);
    const int ink = std::max(metrics.horizontalAdvance(caption), metrics.boundingRect(caption).width());
    return std::max(1, ink + (font.bold() ? 2 : 0));
}

void Paint(QPainter &p, const QRect &box, const QFont &font, Qt::Alignment horizontal, const QString &caption,
           QRgb back, QRgb fore)
{
    p.setFont(font);
    p.fillRect(box, QColor(back));
    p.setPen(QColor(fore));
    p.drawText(box, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), caption);
}

}  // namespace label_text
