#pragma once
#include <QString>

// The settings file, chosen once for the whole run. Beside the executable when that directory can be
// written and is not the one the program is installed to: the file named after the executable with
// ".ini" in any letter case, or in lower case when there is none yet. Otherwise the user's
// configuration directory.
QString SettingsPathForWriting();
// The file to read: the one we write once it exists. Until then, where the start values come from:
// for an installed program the file the system's configuration directories give every user, for
// another the file beside the executable.
QString SettingsPathForReading();
// Before a write: a settings file that is not there yet takes over the whole of the file the start
// values came from, so no write forgets what that file held. False when it could not.
bool CarryOverStartFile();
// Tests only: choose the files afresh on the next call.
void ForgetSettingsDirectory();
// The system's configuration folder when XDG_CONFIG_DIRS names none: /etc/xdg. Tests point it at a
// folder of their own, since no test may write into /etc.
QString DefaultSystemConfigFolder();
void SetDefaultSystemConfigFolder(const QString &folder);
