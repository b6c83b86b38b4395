#pragma once
// Which settings file the clock reads and writes, chosen once, when the object is made.
//
// Beside the executable when that directory can be written and is not the one the program is
// installed to: the file named after the executable with ".ini" in any letter case, or in lower case
// when there is none yet. Otherwise the user's configuration directory.
#include "profile/profile.h"

#include <QString>

class SettingsFiles {
public:
    struct Program {
        QString folder;         // the executable's directory
        QString name;           // the executable's base name
        QString installFolder;  // the binary folder the build installs into
    };
    // `defaultSystemFolder` is the system's configuration folder when XDG_CONFIG_DIRS names none.
    explicit SettingsFiles(const Program &program, const QString &defaultSystemFolder = "/etc/xdg");

    // Every write goes here.
    QString pathForWriting() const { return written; }
    // The file to read: the one we write once it exists. Until then, where the start values come
    // from: for an installed program the file the system's configuration directories give every
    // user, for another the file beside the executable.
    QString pathForReading() const;
    // Before a write: a settings file that is not there yet takes over the whole of the file the
    // start values came from, so no write forgets what that file held. False when it could not.
    bool carryOverStartFile(ini::Profile &profile) const;

private:
    QString written;
    QString start;
};
