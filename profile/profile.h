#pragma once
// Settings kept in an INI file. Texts are Unicode here; the file's encoding is this layer's business.
#include <QList>
#include <QString>
#include <cstdint>

namespace ini {

// One value to store: under key in section.
struct Entry {
    QString section;
    QString key;
    QString value;
};

class Profile {
public:
    virtual ~Profile() = default;
    virtual int32_t readInt(const QString &section, const QString &key, int32_t defaultValue,
                            const QString &path) = 0;
    // At most 127 bytes of the stored value (in the file's encoding), never half a character.
    virtual QString readString(const QString &section, const QString &key, const QString &defaultValue,
                               const QString &path) = 0;
    // False, and the file as it was, when the write could not be made whole.
    virtual bool writeString(const QString &section, const QString &key, const QString &value,
                             const QString &path) = 0;
    // Several values in one replacement of the file: all of them or, false, none. Each follows the
    // rules of writeString; a later entry for the same key wins.
    virtual bool writeStrings(const QList<Entry> &entries, const QString &path) = 0;
    // Before the first write to a new settings file: makes it a byte-for-byte copy of the file the start
    // values were read from, in one write, so that no write forgets what that file held. Does nothing
    // when something lies at path already or nothing could be read at startPath; false when a copy
    // was needed and could not be made whole.
    virtual bool copyFile(const QString &startPath, const QString &path) = 0;
};

// The settings file on disk: each call opens, reads and closes it anew.
Profile *makeIniProfile();

}  // namespace ini
