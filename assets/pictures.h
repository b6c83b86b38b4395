#pragma once
// The window's pictures, drawn by our own code from their descriptions. Each call returns the same
// picture (drawn once, then shared); all are opaque, RGB32, device pixel ratio 1, logical pixels.
#include <QImage>

namespace assets {

QImage BackgroundPicture();      // 204 x 104, the face of the main window
QImage GlyphPicture(int digit);  // 20 x 35, seven-segment digit 0..9
QImage ColonPicture();           // 12 x 37
QImage RunningPicture();         // 33 x 17, red dashed frame with 計測中
QImage AmPicture();              // 34 x 17, 午前 / AM and hazard stripes
QImage PmPicture();              // 34 x 17, 午後 / PM and hazard stripes
QImage IconPicture();            // 32 x 32, red emblem on black, 16-colour palette
// The exception to opaque: the packaged desktop icon of 32 x 32, transparent around the face, ARGB32,
// for the alarm's notification.
QImage NotificationIconPicture();

}  // namespace assets
