#pragma once
// How the window's settings are written as text in the settings file.
#include <QString>

// "True" / "False".
QString BooleanText(bool value);
// "true" or "false" in any letter case, or a number (not zero is true); anything else is false.
bool BooleanOfText(const QString &text);
// Up to 7 significant digits, no point for whole numbers.
QString FloatText(float value);

// The file stores places in twips, 15 to a logical pixel; nothing else in the program uses them.
constexpr int kTwipsPerPixel = 15;
float TwipsOfPixels(double pixels);
double PixelsOfTwips(double twips);
