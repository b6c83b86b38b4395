#pragma once
// The settings file and the always-on-top switch.
#include "main_window/tagged_value.h"

#include <QString>
#include <cstdint>

// Settings globals, alive for the whole run.
extern TaggedValue SavedLeft;
extern int32_t SavedTop;
extern bool AlwaysTop;

QString GetIniString(const QString &section, const QString &key, const QString &defaultValue);
int32_t WriteIniString(const QString &section, const QString &key, const QString &value);
void SaveSettings();
void LoadSettings();
void ToggleAlwaysTop();

// Texts of the file's values.
QString BooleanText(bool value);          // "True" / "False"
bool BooleanOfText(const QString &text);  // "true"/"false" in any case, or a number; else false
QString SingleText(float value);          // up to 7 significant digits, no point for whole numbers
