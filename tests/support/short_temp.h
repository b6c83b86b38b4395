#pragma once
// A socket's path is limited to about a hundred bytes: sockets go into a folder with a short path,
// whatever TMPDIR is.
#include <QDir>
#include <QString>

namespace support {

inline QString ShortTempRoot()
{
    const QString temp = QDir::tempPath();
    return temp.size() <= 40 ? temp : QStringLiteral("/tmp");
}

}  // namespace support
