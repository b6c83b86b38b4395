#pragma once
// A Unix socket server that takes every connection and never says a word: a sound server or a
// session bus that has stopped answering.
#include "support/short_temp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace support {

class SilentServer {
public:
    // Listens at `path` (made, folders and all).
    explicit SilentServer(const QString &path) : socketPath(path)
    {
        QDir().mkpath(QFileInfo(path).path());
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof address.sun_path || ::pipe2(stop, O_CLOEXEC) != 0)
            return;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(listener, 64) != 0)
            return;
        ok = true;
        acceptor = std::thread([this] { acceptForEver(); });
    }
    ~SilentServer() { hangUp(); }
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;

    bool listening() const { return ok; }
    int connections() const { return taken; }

    // Closes every connection and the socket: a client still waiting sees the server gone.
    void hangUp()
    {
        if (acceptor.joinable()) {
            const char byte = 0;
            (void)!::write(stop[1], &byte, 1);
            acceptor.join();
        }
        for (int fd : held)
            ::close(fd);
        held.clear();
        for (int *fd : {&listener, &stop[0], &stop[1]})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
        QFile::remove(socketPath);
    }

private:
    void acceptForEver()
    {
        for (;;) {
            pollfd wait[2] = {{listener, POLLIN, 0}, {stop[0], POLLIN, 0}};
            if (::poll(wait, 2, -1) < 0)
                continue;
            if (wait[1].revents)
                return;
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                held.push_back(fd);
                ++taken;
            }
        }
    }

    QString socketPath;
    int listener = -1;
    int stop[2] = {-1, -1};
    bool ok = false;
    std::atomic<int> taken{0};
    std::vector<int> held;  // the acceptor's until it has been joined
    std::thread acceptor;
};

}  // namespace support
