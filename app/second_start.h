#pragma once
// One clock for each settings file: a start while a clock with the same file runs hands over to it.
#include <optional>

// Before the window exists. Nothing when this start is to be the clock; otherwise the status it ends
// with, having said in one line why it ends.
std::optional<int> HandOverToRunningClock();
// What a later start asks of the running clock.
void BringToFront();
