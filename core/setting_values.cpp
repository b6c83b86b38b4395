#include "core/setting_values.h"

QString BooleanText(bool value) { return value ? "True" : "False"; }

bool BooleanOfText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare("true", Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const double number = trimmed.toDouble(&isNumber);
    return isNumber && number != 0;
}

QString FloatText(float value) { return QString::number(double(value), 'g', 7); }

float TwipsOfPixels(double pixels) { return float(pixels * kTwipsPerPixel); }

double PixelsOfTwips(double twips) { return twips / kTwipsPerPixel; }
