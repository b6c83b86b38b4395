#pragma once
// The units the handlers speak: colours as &H00BBGGRR& numbers and places in twips.
#include <QColor>
#include <cstdint>

constexpr uint32_t vbBlack = 0x00000000;
constexpr uint32_t vbRed = 0x000000FF;
constexpr uint32_t vbOrange = 0x000080FF;  // 33023

// &H00BBGGRR& to a colour.
QColor VbColor(uint32_t value);

constexpr int kTwipsPerPixel = 15;
int TwipsToPixels(double twips);
inline double PixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }
