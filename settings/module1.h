#pragma once
// The topmost switch and the integer read of the settings file.
#include <QString>
#include <cstdint>

class QWidget;

int32_t SetTopMost(QWidget *window, int16_t mode);
int32_t GetIniInt(const QString &section, const QString &key, int32_t defaultValue);
