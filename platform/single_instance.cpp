#include "platform/platform.h"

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
#include <memory>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kAnswerWaitMs = 3000;    // a clock answers from its event loop
constexpr int kStartingWaitMs = 2000;  // a clock that has just taken the lock listens well within this
constexpr int kRetryMs = 50;
const QByteArray kRaised = "raised\n";

// The user's runtime folder, or else a folder of the user's own in the temporary folder; empty when
// neither can be trusted.
QString MeetingFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return runtime;
    const QString own = QDir::tempPath() + "/kiro-clock-" + QString::number(::getuid());
    QDir().mkdir(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QFileInfo info(own);
    const auto othersMayWrite = QFile::WriteGroup | QFile::WriteOther;
    if (!info.isDir() || info.isSymLink() || info.ownerId() != ::getuid() ||
        (info.permissions() & othersMayWrite))
        return {};
    return own;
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
        const QString folder = MeetingFolder();
        if (folder.isEmpty())
            return Claim::Ours;  // nowhere to meet another clock safely: run as before
        const QString base = folder + "/kiro-clock-" + KeyOf(settingsPath);
        lock = std::make_unique<QLockFile>(base + ".lock");
        lock->setStaleLockTime(0);  // a live clock keeps its lock for as long as it runs
        const QString socketName = base + ".socket";
        const QDeadlineTimer starting(kStartingWaitMs);
        for (;;) {
            if (lock->tryLock(0))
                return Serve(socketName, std::move(onLaterStart));
            if (lock->error() != QLockFile::LockFailedError)
                return Claim::Ours;
            switch (AskHolder(socketName)) {
            case Answer::Raised: return Claim::HandedOver;
            case Answer::Silent: return Claim::HolderSilent;
            case Answer::NobodyListens: break;
            }
            // Nobody listens: the holder is starting, or it has ended and its lock is not yet seen as
            // free (the process is not reaped). Removal fails while a live process holds the lock.
            if (starting.hasExpired()) {
                lock->removeStaleLockFile();
                return lock->tryLock(0) ? Serve(socketName, std::move(onLaterStart)) : Claim::HolderSilent;
            }
            QThread::msleep(kRetryMs);
        }
    }

private:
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
