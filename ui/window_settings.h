#pragma once
// The window's settings: its place and the always-on-top switch, kept in the settings file.
#include <QPointF>
#include <QString>
#include <cstdint>

class QWidget;

// The switch's state, alive for the whole run.
extern bool alwaysOnTop;

QString ReadSettingString(const QString &section, const QString &key, const QString &defaultValue);
int32_t ReadSettingInt(const QString &section, const QString &key, int32_t defaultValue);
// False when the value could not be written.
bool WriteSetting(const QString &section, const QString &key, const QString &value);
void SaveSettings();
void LoadSettings();
void ToggleAlwaysTop();
bool ApplyTopmost(QWidget *window, bool on);

// Texts of the file's values.
QString BooleanText(bool value);          // "True" / "False"
bool BooleanOfText(const QString &text);  // "true"/"false" in any case, or a number; else false
QString FloatText(float value);           // up to 7 significant digits, no point for whole numbers

// The file stores places in twips, 15 to a logical pixel; nothing else in the program uses them.
constexpr int kTwipsPerPixel = 15;
float TwipsOfPixels(double pixels);
double PixelsOfTwips(double twips);
