#include "app/second_start.h"

#include "platform/platform.h"
#include "ui/clock_window.h"
#include "ui/settings_path.h"

#include <cstdio>

std::optional<int> HandOverToRunningClock()
{
    const QString path = SettingsPathForWriting();
    switch (platform::singleInstance().claimSettingsFile(path, BringToFront)) {
    case platform::SingleInstance::Claim::Ours: return std::nullopt;
    case platform::SingleInstance::Claim::HandedOver:
        std::printf(
            "kiro-clock: a clock with the settings file %s is already running; brought it to the front\n",
            qPrintable(path));
        return 0;
    case platform::SingleInstance::Claim::HolderSilent: break;
    }
    std::fprintf(stderr,
                 "kiro-clock: a clock with the settings file %s is already running but does not answer; "
                 "not starting a second one\n",
                 qPrintable(path));
    return 1;
}

void BringToFront() { platform::windowSystem().activate(&ClockWindow::instance()); }
