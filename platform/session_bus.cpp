#include "platform/platform.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// An address no D-Bus library can reach and none starts a bus for. Left unset, libdbus would start
// one itself (autolaunch): a daemon that outlives the X session, and a wait at every first start.
constexpr char kNoBus[] = "disabled:";

bool UsersOwnSocket(const QByteArray &path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid();
}

// Backslash escapes for every byte a D-Bus address may not hold as it is.
QByteArray AddressValue(const QByteArray &raw)
{
    QByteArray escaped;
    for (const char c : raw) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           QByteArray("-_/.\\*").contains(c);
        escaped += plain ? QByteArray(1, c) : '%' + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
    }
    return escaped;
}

}  // namespace

void ChooseSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray socket = runtime + "/bus";
    if (!runtime.isEmpty() && UsersOwnSocket(socket))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + AddressValue(socket));
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", kNoBus);
}

}  // namespace platform
