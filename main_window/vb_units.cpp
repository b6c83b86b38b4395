#include "main_window/vb_units.h"

#include <QGuiApplication>
#include <QPalette>
#include <cmath>

QColor VbColor(uint32_t value)
{
    if (value & 0x80000000u) {
        const QPalette palette = QGuiApplication::palette();
        return (value & 0xFF) == 8 ? palette.color(QPalette::WindowText) : palette.color(QPalette::Base);
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

int TwipsToPixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }
