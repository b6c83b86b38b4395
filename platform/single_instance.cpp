#include "platform/platform.h"
#include "platform/translations.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr int kAnswerWaitMs = 3000;    // a clock answers from its event loop
constexpr int kStartingWaitMs = 2000;  // a clock that has just taken the lock listens well within this
constexpr int kRetryMs = 50;
// The end path waits no longer than this for a claim under way (a few calls on a local folder).
constexpr std::chrono::milliseconds kEndWait{100};
const QByteArray kRaised = "raised\n";

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int opened) : fd(opened) {}
    Descriptor(Descriptor &&other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        reset(std::exchange(other.fd, -1));
        return *this;
    }
    ~Descriptor() { reset(); }
    int get() const { return fd; }
    explicit operator bool() const { return fd >= 0; }
    void reset(int replacement = -1)
    {
        if (fd >= 0)
            ::close(fd);
        fd = replacement;
    }

private:
    int fd = -1;
};

// A folder to meet other clocks in only when no one else can reach into it: a real folder (not a
// link), the user's own, with mode 0700. Anyone who could write there could plant a lock and a
// socket of their own and keep every clock from starting. The folder is held open, so what was
// checked is what is used, whatever happens to its path afterwards.
Descriptor OpenPrivateFolder(const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return {};
    Descriptor folder(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!folder || ::fstat(folder.get(), &info) != 0 || info.st_uid != ::getuid() ||
        (info.st_mode & 07777) != 0700)
        return {};
    return folder;
}

struct Folder {
    Descriptor held;
    QString path;
};

// The user's runtime folder, then a folder of the user's own in the temporary folder, made when it
// is needed; each only when it can be trusted.
std::optional<Folder> MeetingFolder(int choice)
{
    QString path = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (choice == 1) {
        path = QDir::tempPath() + "/kiro-clock-" + QString::number(::getuid());
        ::mkdir(QFile::encodeName(path).constData(), 0700);
    }
    if (Descriptor held = OpenPrivateFolder(path))
        return Folder{std::move(held), path};
    return std::nullopt;
}
constexpr int kMeetingFolders = 2;

// One name for one file, however its path is spelt: the deepest folder of the path that exists,
// resolved, and the rest as given, since the file and even its folder may not exist yet and must
// keep the name once they do.
QString CanonicalPath(const QString &path)
{
    QString existing = QFileInfo(path).absoluteFilePath();
    QString rest;
    while (!QFileInfo::exists(existing) && existing != QDir::rootPath()) {
        rest.prepend('/' + QFileInfo(existing).fileName());
        existing = QFileInfo(existing).absolutePath();
    }
    QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolved.endsWith('/'))
        resolved.chop(1);
    return resolved + rest;
}

std::string KeyOf(const QString &settingsPath)
{
    const QByteArray digest =
        QCryptographicHash::hash(CanonicalPath(settingsPath).toUtf8(), QCryptographicHash::Sha256);
    return digest.toHex().left(32).toStdString();
}

struct Address {
    sockaddr_un un{};
    socklen_t length = 0;
    const sockaddr *get() const { return reinterpret_cast<const sockaddr *>(&un); }
};

// A socket's address in a held folder. Through the folder's descriptor it is short, however long
// the folder's own path is: an address holds 107 bytes at most.
std::optional<Address> AddressInFolder(const Folder &folder, const std::string &name)
{
    std::string path = "/proc/self/fd/" + std::to_string(folder.held.get()) + '/' + name;
    if (::access("/proc/self/fd", X_OK) != 0)
        path = QFile::encodeName(folder.path).toStdString() + '/' + name;  // no /proc: the path, if it fits
    Address address;
    address.un.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.un.sun_path)
        return std::nullopt;
    std::memcpy(address.un.sun_path, path.data(), path.size());
    address.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return address;
}

// A name in the abstract socket namespace: no file, and gone with the process that binds it. Any
// user may bind any name, so a holder counts only when it is the same user (PeerIsUs).
Address AbstractAddress(const std::string &name)
{
    Address address;
    address.un.sun_family = AF_UNIX;
    const size_t length = std::min(name.size(), sizeof address.un.sun_path - 1);
    std::memcpy(address.un.sun_path + 1, name.data(), length);
    address.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    return address;
}

bool PeerIsUs(int socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

Descriptor NewSocket()
{
    return Descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
}

enum class Answer { Raised, Silent, NobodyListens, NotOurs };

// Waits, in an event loop of our own, for the holder to say it came to the front.
Answer AwaitAnswer(int socket)
{
    QByteArray said;
    bool closed = false;
    QEventLoop loop;
    QSocketNotifier readable(socket, QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, &loop, [&] {
        char buffer[64];
        const ssize_t got = ::read(socket, buffer, sizeof buffer);
        if (got > 0)
            said.append(buffer, got);
        else if (got == 0 || (errno != EAGAIN && errno != EINTR))
            closed = true;
        if (closed || said.contains('\n'))
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(kAnswerWaitMs);
    loop.exec();
    if (said.contains('\n'))
        return said.left(said.indexOf('\n') + 1) == kRaised ? Answer::Raised : Answer::Silent;
    // The line dropped by a holder that has just ended: the lock is free now, or soon.
    return closed ? Answer::NobodyListens : Answer::Silent;
}

Answer AskHolder(const Address &address)
{
    const Descriptor socket = NewSocket();
    if (!socket)
        return Answer::Silent;
    if (::connect(socket.get(), address.get(), address.length) != 0)
        // A full backlog is a holder that does not take its calls; anything else, nobody there yet.
        return errno == EAGAIN ? Answer::Silent : Answer::NobodyListens;
    if (!PeerIsUs(socket.get()))
        return Answer::NotOurs;
    return AwaitAnswer(socket.get());
}

// A clock of this process that leaves files in a folder: the end path removes them.
class FolderClaim;
std::timed_mutex claimsMutex;
std::vector<FolderClaim *> folderClaims;  // under claimsMutex
bool ending = false;                      // under claimsMutex

// The lock and the socket beside it, in a private folder, both named after the settings file. The
// lock (flock) decides who is the clock; the kernel drops it with the process, so a clock killed
// with -9 leaves two files that the next start takes over. A holder removes the socket, then the
// lock, while it still holds the lock: a start racing in either finds the lock held, or makes and
// locks a new file, and a lock whose file is gone from the folder is not taken.
class FolderClaim {
public:
    FolderClaim(Folder place, const std::string &base)
        : folder(std::move(place)), lockName(base + ".lock"), socketName(base + ".socket")
    {
    }
    ~FolderClaim()
    {
        std::lock_guard claims(claimsMutex);
        folderClaims.erase(std::remove(folderClaims.begin(), folderClaims.end(), this), folderClaims.end());
        leaveFolder();
    }

    enum class Take { Taken, Held, Unusable };
    // On Taken the socket listens, and `listener` is it.
    Take take(Descriptor *listener)
    {
        std::lock_guard claims(claimsMutex);
        if (ending)
            return Take::Unusable;
        for (int tries = 0; tries < 100; ++tries) {
            Descriptor file(::openat(folder.held.get(), lockName.c_str(),
                                     O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (!file)
                return Take::Unusable;
            if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
                return errno == EWOULDBLOCK ? Take::Held : Take::Unusable;
            if (!StillInFolder(file.get()))
                continue;  // its holder removed it on the way out after we opened it
            lock = std::move(file);
            return listen(listener) ? Take::Taken : Take::Unusable;
        }
        return Take::Unusable;
    }

    std::optional<Address> address() const { return AddressInFolder(folder, socketName); }

    // Called with claimsMutex held.
    void leaveFolder()
    {
        if (!lock)
            return;
        ::unlinkat(folder.held.get(), socketName.c_str(), 0);
        if (StillInFolder(lock.get()))
            ::unlinkat(folder.held.get(), lockName.c_str(), 0);
        lock.reset();  // once: a later start may have files of the same names by now
    }

private:
    bool StillInFolder(int file) const
    {
        struct stat held {};
        struct stat named {};
        return ::fstat(file, &held) == 0 &&
               ::fstatat(folder.held.get(), lockName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
               held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    }

    bool listen(Descriptor *listener)
    {
        ::unlinkat(folder.held.get(), socketName.c_str(), 0);  // left by a clock that was killed
        const std::optional<Address> at = address();
        Descriptor socket = NewSocket();
        if (!at || !socket || ::bind(socket.get(), at->get(), at->length) != 0 ||
            ::listen(socket.get(), SOMAXCONN) != 0) {
            ::unlinkat(folder.held.get(), lockName.c_str(), 0);
            lock.reset();
            return false;
        }
        folderClaims.push_back(this);
        *listener = std::move(socket);
        return true;
    }

    Folder folder;
    std::string lockName, socketName;
    Descriptor lock;
};

// One settings file's clock: a private folder if there is one, else an abstract socket name.
class SocketSingleInstance final : public SingleInstance {
public:
    Claim claimSettingsFile(const QString &settingsPath, std::function<void()> onLaterStart) override
    {
        const std::string base = "kiro-clock-" + KeyOf(settingsPath);
        for (int choice = 0; choice < kMeetingFolders; ++choice)
            if (std::optional<Folder> folder = MeetingFolder(choice))
                if (const std::optional<Claim> claim = claimInFolder(std::move(*folder), base, onLaterStart))
                    return *claim;
        const std::string name = "kiro-clock-" + std::to_string(::getuid()) + '-' + KeyOf(settingsPath);
        if (const std::optional<Claim> claim = claimByName(AbstractAddress(name), onLaterStart))
            return *claim;
        // Nowhere to meet another clock safely: a clock all the same, and the user told why.
        std::fprintf(stderr, "%s\n",
                     Translate("SecondStart", "kiro-clock: no private folder to meet other clocks in "
                                              "(XDG_RUNTIME_DIR=%1); starting without the one-clock check")
                         .arg(qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
                                  ? Translate("SecondStart", "not set")
                                  : qEnvironmentVariable("XDG_RUNTIME_DIR"))
                         .toUtf8()
                         .constData());
        return Claim::Ours;
    }

private:
    // Nothing when the folder cannot be used (no lock can be made there, say): the next place is tried.
    std::optional<Claim> claimInFolder(Folder folder, const std::string &base,
                                       const std::function<void()> &onLaterStart)
    {
        auto candidate = std::make_unique<FolderClaim>(std::move(folder), base);
        const std::optional<Address> address = candidate->address();
        if (!address)
            return std::nullopt;
        const QDeadlineTimer starting(kStartingWaitMs);
        for (;;) {
            Descriptor socket;
            switch (candidate->take(&socket)) {
            case FolderClaim::Take::Taken:
                held = std::move(candidate);
                return Serve(std::move(socket), onLaterStart);
            case FolderClaim::Take::Unusable: return std::nullopt;
            case FolderClaim::Take::Held: break;
            }
            switch (AskHolder(*address)) {
            case Answer::Raised: return Claim::HandedOver;
            case Answer::Silent:
            case Answer::NotOurs: return Claim::HolderSilent;
            case Answer::NobodyListens: break;
            }
            // The holder is starting, or it has ended and is not yet gone.
            if (starting.hasExpired())
                return Claim::HolderSilent;
            QThread::msleep(kRetryMs);
        }
    }

    // The name itself is the lock: one socket binds it at a time, and the kernel frees it with the
    // process. Nothing when another user holds it, or it cannot be had.
    std::optional<Claim> claimByName(const Address &address, const std::function<void()> &onLaterStart)
    {
        const QDeadlineTimer starting(kStartingWaitMs);
        for (;;) {
            Descriptor socket = NewSocket();
            if (!socket)
                return std::nullopt;
            if (::bind(socket.get(), address.get(), address.length) == 0)
                return ::listen(socket.get(), SOMAXCONN) == 0
                           ? std::optional(Serve(std::move(socket), onLaterStart))
                           : std::nullopt;
            if (errno != EADDRINUSE)
                return std::nullopt;
            switch (AskHolder(address)) {
            case Answer::Raised: return Claim::HandedOver;
            case Answer::Silent: return Claim::HolderSilent;
            case Answer::NotOurs: return std::nullopt;
            case Answer::NobodyListens: break;
            }
            // Ours binds and listens in one go, so a name bound for long without listening may be
            // anyone's.
            if (starting.hasExpired())
                return std::nullopt;
            QThread::msleep(kRetryMs);
        }
    }

    Claim Serve(Descriptor socket, std::function<void()> onLaterStart)
    {
        listener = std::move(socket);
        calls = std::make_unique<QSocketNotifier>(listener.get(), QSocketNotifier::Read);
        QObject::connect(calls.get(), &QSocketNotifier::activated, calls.get(),
                         [this, onLaterStart = std::move(onLaterStart)] { AnswerLaterStarts(onLaterStart); });
        return Claim::Ours;
    }

    void AnswerLaterStarts(const std::function<void()> &onLaterStart)
    {
        for (;;) {
            const Descriptor later(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (!later)
                return;
            // Only the user's own starts may bring the clock forward.
            if (!PeerIsUs(later.get()))
                continue;
            onLaterStart();
            // A fresh connection has room for one short line.
            (void)::send(later.get(), kRaised.constData(), size_t(kRaised.size()),
                         MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    }

    // Declared last, the claim goes first: its socket's file is removed before the socket closes.
    Descriptor listener;
    std::unique_ptr<QSocketNotifier> calls;
    std::unique_ptr<FolderClaim> held;
};

}  // namespace

void LeaveNoClaimBehind()
{
    std::unique_lock claims(claimsMutex, std::defer_lock);
    if (!claims.try_lock_for(kEndWait))
        return;
    ending = true;
    for (FolderClaim *claim : folderClaims)
        claim->leaveFolder();
}

template <> SingleInstance *makeReal<SingleInstance>() { return new SocketSingleInstance; }

}  // namespace platform
