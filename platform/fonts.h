#pragma once
// The label fonts, by the names the window's design gives them.
#include <QFont>

namespace platform {

// By pixel size, so that desktop DPI settings do not change the face; greyscale antialiasing only, so
// orange text on black has no colour fringes. The design's family names map to the IPA fonts.
QFont DesignFont(const char *family, int pixelSize, int weight);

}  // namespace platform
