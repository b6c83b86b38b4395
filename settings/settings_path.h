#pragma once
#include <QString>

// The settings file: beside the executable, named after it in lower case with ".ini". Where that
// directory cannot be written (an installed program), the user's configuration directory instead.
// The directory is chosen once, on the first call.
QString SettingsPathForWriting();
// The file to read: the one we write once it exists; until then a file beside the executable whose
// name matches in any letter case.
QString SettingsPathForReading();
// Tests only: choose the directory afresh on the next call.
void ForgetSettingsDirectory();
