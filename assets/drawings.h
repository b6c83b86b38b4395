#pragma once
// The drawing of each picture, done afresh on every call; pictures.cpp keeps one copy of each.
#include <QImage>

namespace assets {

QImage drawBackground();
QImage drawGlyph(int digit);
QImage drawColon();
QImage drawRunning();
QImage drawAmPm(bool afternoon);
QImage drawIcon();

}  // namespace assets
