#include "platform/session_bus.h"
#include "platform/platform.h"
#include "platform/translations.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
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

using Clock = std::chrono::steady_clock;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QByteArray Unescaped(const QByteArray &value)
{
    QByteArray raw;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size() && HexDigit(value[i + 1]) >= 0 &&
            HexDigit(value[i + 2]) >= 0) {
            raw += char(HexDigit(value[i + 1]) * 16 + HexDigit(value[i + 2]));
            i += 2;
        } else {
            raw += value[i];
        }
    }
    return raw;
}

// The socket of one "unix:path=..." or "unix:abstract=..." entry; false for anything else.
bool UnixSocketOf(const QByteArray &entry, sockaddr_un *address, socklen_t *length)
{
    if (!entry.startsWith("unix:"))
        return false;
    for (const QByteArray &pair : entry.mid(5).split(',')) {
        const qsizetype equals = pair.indexOf('=');
        const QByteArray key = pair.left(equals);
        const QByteArray value = Unescaped(pair.mid(equals + 1));
        const bool abstract = key == "abstract";
        if ((key != "path" && !abstract) || value.isEmpty() ||
            size_t(value.size()) + 1 > sizeof address->sun_path)
            continue;
        *address = {};
        address->sun_family = AF_UNIX;
        std::memcpy(address->sun_path + (abstract ? 1 : 0), value.constData(), size_t(value.size()));
        *length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(value.size()) + 1);
        return true;
    }
    return false;
}

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return int(std::max<int64_t>(0, left.count()));
}

// The first line of the handshake: EXTERNAL, as the user this process runs as.
QByteArray AuthLine()
{
    const QByteArray uid = QByteArray::number(qulonglong(::getuid()));
    return QByteArray(1, '\0') + "AUTH EXTERNAL " + uid.toHex() + "\r\n";
}

enum class Answer { Given, Silent, Unreachable };

Answer Ask(const sockaddr_un &address, socklen_t length, Clock::time_point deadline)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Answer::Unreachable;
    Answer answer = Answer::Silent;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0) {
        // A full backlog: nobody takes connections, and libdbus would wait in its connect.
        answer = errno == EAGAIN || errno == EINPROGRESS ? Answer::Silent : Answer::Unreachable;
    } else {
        const QByteArray line = AuthLine();
        if (::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL) != line.size()) {
            answer = Answer::Unreachable;
        } else {
            pollfd wait{fd, POLLIN, 0};
            char reply[256];
            int ready;
            while ((ready = ::poll(&wait, 1, MillisecondsLeft(deadline))) < 0 && errno == EINTR) {
            }
            // Any reply, even a refusal or a hang-up, is an answer.
            if (ready > 0)
                answer = ::recv(fd, reply, sizeof reply, 0) > 0 ? Answer::Given : Answer::Unreachable;
        }
    }
    ::close(fd);
    return answer;
}

std::thread probe;
std::atomic<bool> probedSilent{false};

}  // namespace

bool SessionBusSilent(const QByteArray &address, std::chrono::milliseconds allowance)
{
    const Clock::time_point deadline = Clock::now() + allowance;
    // libdbus tries the entries in order and takes the first it reaches.
    for (const QByteArray &entry : address.split(';')) {
        sockaddr_un socket;
        socklen_t length = 0;
        if (!UnixSocketOf(entry, &socket, &length))
            return false;
        const Answer answer = Ask(socket, length, deadline);
        if (answer != Answer::Unreachable)
            return answer == Answer::Silent;
    }
    return false;
}

void ProbeSessionBus()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty() || address.startsWith("disabled:") || probe.joinable())
        return;
    probe = std::thread([address] { probedSilent = SessionBusSilent(address, kBusAllowance); });
}

void DropSilentSessionBus()
{
    if (!probe.joinable())
        return;
    probe.join();  // every step of the probe has the same deadline
    if (!probedSilent)
        return;
    std::fprintf(stderr, "%s\n",
                 Translate("SessionBus", "kiro-clock: the session bus does not answer; going on without it")
                     .toUtf8()
                     .constData());
    qputenv("DBUS_SESSION_BUS_ADDRESS", kNoBus);
}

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
