#pragma once
// One clock for each settings file: a start while a clock with the same file runs hands over to it.
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Before the window exists. Nothing when this start is to be the clock of the settings file at
// `path`: every later start then brings `window()` to the front, once there is one. Otherwise the
// status it ends with, having said in one line why it ends.
std::optional<int> HandOverToRunningClock(const QString &path, std::function<QWidget *()> window);
