#pragma once
// The face's three colours.
#include <QRgb>

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kOrange = 0xFFFF8000;
