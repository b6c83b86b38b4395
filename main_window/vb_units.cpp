/*
 * Unpacks colour numbers with red in the lowest byte, and rounds twips to the nearest pixel.
 */
#include "main_window/vb_units.h"

#include <cmath>

QColor VbColor(uint32_t value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

int TwipsToPixels(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }
