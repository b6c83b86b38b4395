#include "app/second_start.h"

#include "platform/platform.h"
#include "platform/translations.h"

#include <cstdio>

std::optional<int> HandOverToRunningClock(const QString &path, std::function<QWidget *()> window)
{
    const auto bringToFront = [window = std::move(window)] {
        if (QWidget *shown = window())
            platform::windowSystem().activate(shown);
    };
    switch (platform::singleInstance().claimSettingsFile(path, bringToFront)) {
    case platform::SingleInstance::Claim::Ours: return std::nullopt;
    case platform::SingleInstance::Claim::HandedOver:
        std::printf("%s\n",
                    platform::Translate("SecondStart", "kiro-clock: a clock with the settings file %1 is "
                                                       "already running; brought it to the front")
                        .arg(path)
                        .toUtf8()
                        .constData());
        return 0;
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
