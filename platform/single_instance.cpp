#include "platform/platform.h"
#include "platform/translations.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kAnswerWaitMs = 3000;    // a clock answers from its event loop
constexpr int kStartingWaitMs = 2000;  // a clock that has just taken the lock listens well within this
constexpr int kRetryMs = 50;
const QByteArray kRaised = "raised\n";

// A folder to meet other clocks in only when no one else can reach into it: a real folder (not a
// link), the user's own, with mode 0700. Anyone who could write there could plant a lock and a
// socket of their own and keep every clock from starting.
bool Private(const QString &folder)
{
    struct stat info {};
    return QDir::isAbsolutePath(folder) && ::lstat(QFile::encodeName(folder).constData(), &info) == 0 &&
           S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 07777) == 0700;
}

// The user's runtime folder, then a folder of the user's own in the temporary folder, each only
// when it can be trusted.
QStringList MeetingFolders()
{
    QStringList folders;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (Private(runtime))
        folders << runtime;
    const QString own = QDir::tempPath() + "/kiro-clock-" + QString::number(::getuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    if (Private(own))
        folders << own;
    return folders;
}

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

QString KeyOf(const QString &settingsPath)
{
    const QByteArray digest =
        QCryptographicHash::hash(CanonicalPath(settingsPath).toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(32));
}

enum class Answer { Raised, Silent, NobodyListens };

// Connects to the clock that holds the file and waits, in an event loop of our own, for it to say it
// came to the front.
Answer AskHolder(const QString &socketName)
{
    QLocalSocket socket;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::stateChanged, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(kAnswerWaitMs);
    socket.connectToServer(socketName);
    while (!socket.canReadLine() && socket.state() != QLocalSocket::UnconnectedState && deadline.isActive())
        loop.exec();
    if (socket.canReadLine())
        return socket.readLine() == kRaised ? Answer::Raised : Answer::Silent;
    // Refused, or the line dropped by a holder that has just ended: the lock is free now, or soon.
    return socket.state() == QLocalSocket::UnconnectedState ? Answer::NobodyListens : Answer::Silent;
}

// A lock file and a local socket beside it, both named after the settings file. The lock decides
// who is the clock; a clock killed with -9 leaves both behind, and the next start takes them over,
// since the lock's owner is no longer alive to hold it.
class LocalSocketSingleInstance final : public SingleInstance {
public:
    Claim claimSettingsFile(const QString &settingsPath, std::function<void()> onLaterStart) override
    {
        const QStringList folders = MeetingFolders();
        for (const QString &folder : folders)
            if (const std::optional<Claim> claim = claimIn(folder, settingsPath, onLaterStart))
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
    // Nothing when no lock can be made in the folder (it cannot be written, say): the next one is tried.
    std::optional<Claim> claimIn(const QString &folder, const QString &settingsPath,
                                 const std::function<void()> &onLaterStart)
    {
        const QString base = folder + "/kiro-clock-" + KeyOf(settingsPath);
        lock = std::make_unique<QLockFile>(base + ".lock");
        lock->setStaleLockTime(0);  // a live clock keeps its lock for as long as it runs
        const QString socketName = base + ".socket";
        const QDeadlineTimer starting(kStartingWaitMs);
        for (;;) {
            if (lock->tryLock(0))
                return Serve(socketName, onLaterStart);
            if (lock->error() != QLockFile::LockFailedError)
                return std::nullopt;
            switch (AskHolder(socketName)) {
            case Answer::Raised: return Claim::HandedOver;
            case Answer::Silent: return Claim::HolderSilent;
            case Answer::NobodyListens: break;
            }
            // Nobody listens: the holder is starting, or it has ended and its lock is not yet seen as
            // free (the process is not reaped). Removal fails while a live process holds the lock.
            if (starting.hasExpired()) {
                lock->removeStaleLockFile();
                return lock->tryLock(0) ? Serve(socketName, onLaterStart) : Claim::HolderSilent;
            }
            QThread::msleep(kRetryMs);
        }
    }

    Claim Serve(const QString &socketName, std::function<void()> onLaterStart)
    {
        QLocalServer::removeServer(socketName);  // left by a clock that was killed
        server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (server->listen(socketName))
            QObject::connect(server.get(), &QLocalServer::newConnection, server.get(),
                             [this, onLaterStart] { AnswerLaterStarts(onLaterStart); });
        return Claim::Ours;
    }

    void AnswerLaterStarts(const std::function<void()> &onLaterStart)
    {
        while (QLocalSocket *later = server->nextPendingConnection()) {
            onLaterStart();
            QObject::connect(later, &QLocalSocket::disconnected, later, &QObject::deleteLater);
            later->write(kRaised);
            later->disconnectFromServer();
        }
    }

    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<QLocalServer> server;
};

}  // namespace

template <> SingleInstance *makeReal<SingleInstance>() { return new LocalSocketSingleInstance; }

}  // namespace platform
