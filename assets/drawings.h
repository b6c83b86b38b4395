#pragma once
// The drawing of each picture, done afresh on every call; pictures.cpp keeps one copy of each.
#include <QByteArray>
#include <QImage>

namespace assets {

QImage drawBackground();
QImage drawGlyph(int digit);
QImage drawColon();
QImage drawRunning();
QImage drawAmPm(bool afternoon);
QImage drawIcon();  // the window's, 32 x 32 on black, opaque
// The desktop's icon at one of the theme sizes, kIconSizes, each drawn for its size on a
// transparent ground; a null image at any other size.
QImage drawIcon(int size);
// The same design, from the 32 x 32 layout, as SVG.
QByteArray drawIconSvg();

inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

}  // namespace assets
