/*
 * Passes two calls on to the platform layer, answering 0 for a mode other than 0 or 1 before the
 * window is touched.
 */
#include "settings/module1.h"
#include "platform/platform.h"
#include "settings/settings_path.h"

int32_t SetTopMost(QWidget *window, int16_t mode)
{
    if (mode != 0 && mode != 1)
        return 0;
    return platform::topmost().SetWindowPos(window, mode == 1) ? 1 : 0;
}

int32_t GetIniInt(const QString &section, const QString &key, int32_t defaultValue)
{
    return platform::profile().GetPrivateProfileIntA(section, key, defaultValue, SettingsPathForReading());
}
