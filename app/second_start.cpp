/*
 * Settles, through a claim on the settings file, whether this process goes on as the clock or ends
 * with a status; BringToFront travels with the claim as its callback.
 */
#include "app/second_start.h"

#include "platform/platform.h"
#include "platform/translations.h"
#include "ui/clock_window.h"
#include "ui/settings_path.h"

#include <cstdio>

std::optional<int> HandOverToRunningClock()
{
    const QString path = SettingsPathForWriting();
    switch (platform::singleInstance().claimSettingsFile(path, BringToFront)) {
    case platform::SingleInstance::Claim::Ours: return std::nullopt;
    case platform::SingleInstance::Claim::HandedOver:
        std::printf("%s\n",
                    platform::Translate("SecondStart", "kiro-clock: a clock with the settings file %1 is "
                                                       "already running; brought it to the front")
                        .arg(path)
                        .toUtf8()
                        .constData());
        return 0;
    // Leaves the switch for the failure path: stderr and status 1, where a completed hand-over
    // counts as success with 0.
    case platform::SingleInstance::Claim::HolderSilent: break;
    }
    std::fprintf(stderr, "%s\n",
                 platform::Translate("SecondStart",
                                     "kiro-clock: a clock with the settings file %1 is already "
                                     "running but does not answer; not starting a second one")
                     .arg(path)
                     .toUtf8()
                     .constData());
    return 1;
}

// Looks up the window only when it runs, so passing it to the claim touches no window before main
// has loaded the settings.
void BringToFront() { platform::windowSystem().activate(&ClockWindow::instance()); }
