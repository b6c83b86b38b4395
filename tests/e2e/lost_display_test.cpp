// A display that goes away at some moment of the start: the clock's one line and status 1, never a
// core. The clock reaches the real display through a relay of the test's own, a display number of
// its own on an abstract socket, which lets the first connections through and cuts a later one at
// a chosen point.
#include "e2e/e2e_checks.h"

#include <QFile>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace e2e;

namespace {

int ConnectTo(const QByteArray &path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

// Relays connections to the X server until the display goes: once the server has sent connection
// number `cutConnection` (from 0) `cutAfterBytes` bytes, every connection is closed, and every
// later one refused.
class CuttingRelay {
public:
    CuttingRelay(int cutConnection, qint64 cutAfterBytes) : cutAt(cutConnection), cutBytes(cutAfterBytes)
    {
        const QByteArray display = qgetenv("DISPLAY");
        serverPath = "/tmp/.X11-unix/X" + display.mid(display.indexOf(':') + 1).split('.').first();
        for (int n = 600 + getpid() % 300; n < 1000 && !listening; ++n)
            listening = listenAs(n);
        if (listening)
            worker = std::thread([this] { relay(); });
    }
    ~CuttingRelay()
    {
        stop = true;
        if (worker.joinable())
            worker.join();
        for (const Pair &p : pairs) {
            close(p.client);
            close(p.server);
        }
        if (listener >= 0)
            close(listener);
    }
    bool ok() const { return listening && ConnectableServer(); }
    QString display() const { return ":" + QString::number(number); }
    int connectionsSeen() const { return accepted; }

private:
    struct Pair {
        int client, server;
        int number;
        qint64 fromServer = 0;
        bool open = true;
    };

    // The name libxcb tries first for display n; taken by another server, the bind fails.
    bool listenAs(int n)
    {
        if (QFile::exists("/tmp/.X11-unix/X" + QString::number(n)))
            return false;
        listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = "/tmp/.X11-unix/X" + QByteArray::number(n);
        std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (listener >= 0 && bind(listener, reinterpret_cast<sockaddr *>(&address), length) == 0 &&
            listen(listener, 8) == 0) {
            number = n;
            return true;
        }
        if (listener >= 0)
            close(listener);
        listener = -1;
        return false;
    }

    bool ConnectableServer() const
    {
        const int fd = ConnectTo(serverPath);
        if (fd >= 0)
            close(fd);
        return fd >= 0;
    }

    void closePair(Pair &p)
    {
        if (!p.open)
            return;
        shutdown(p.client, SHUT_RDWR);
        shutdown(p.server, SHUT_RDWR);
        p.open = false;
    }

    // One pass over every open pair: bytes each way; false for a pair that ended.
    void forward(Pair &p, const pollfd &client, const pollfd &server)
    {
        char buffer[65536];
        if (client.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = read(p.client, buffer, sizeof buffer);
            if (n <= 0 || write(p.server, buffer, size_t(n)) != n)
                return closePair(p);
        }
        if (server.revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t n = read(p.server, buffer, sizeof buffer);
            if (n <= 0)
                return closePair(p);
            const bool cutHere = p.number == cutAt && p.fromServer + n >= cutBytes;
            if (cutHere)
                n = ssize_t(cutBytes - p.fromServer);
            if (n > 0 && write(p.client, buffer, size_t(n)) != n)
                return closePair(p);
            p.fromServer += n;
            if (cutHere)
                gone = true;
        }
    }

    void relay()
    {
        while (!stop) {
            std::vector<pollfd> fds{{listener, POLLIN, 0}};
            for (const Pair &p : pairs) {
                fds.push_back({p.open ? p.client : -1, POLLIN, 0});
                fds.push_back({p.open ? p.server : -1, POLLIN, 0});
            }
            if (poll(fds.data(), nfds_t(fds.size()), 20) <= 0)
                continue;
            for (size_t i = 0; i < pairs.size(); ++i)
                forward(pairs[i], fds[1 + 2 * i], fds[2 + 2 * i]);
            if (gone)
                for (Pair &p : pairs)
                    closePair(p);
            if (fds[0].revents & POLLIN)
                accept1();
        }
    }

    void accept1()
    {
        const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        const int index = accepted++;
        gone = gone || (index == cutAt && cutBytes == 0);
        const int server = gone ? -1 : ConnectTo(serverPath);
        if (server < 0) {
            for (Pair &p : pairs)
                closePair(p);
            close(client);
            return;
        }
        pairs.push_back({client, server, index});
    }

    QByteArray serverPath;
    int cutAt;
    qint64 cutBytes;
    bool gone = false;
    int listener = -1;
    int number = -1;
    bool listening = false;
    std::atomic<bool> stop{false};
    std::atomic<int> accepted{0};
    std::vector<Pair> pairs;
    std::thread worker;
};

struct Cut {
    const char *name;
    int connection;  // the clock's check of the display is the first, the toolkit's the second
    qint64 afterBytes;
};
void PrintTo(const Cut &c, std::ostream *os) { *os << c.name; }

class LostDisplay : public E2ETest, public ::testing::WithParamInterface<Cut> {};

}  // namespace

TEST_P(LostDisplay, GivesOneLineAndStatusOne)
{
    CuttingRelay relay(GetParam().connection, GetParam().afterBytes);
    if (!relay.ok())
        GTEST_SKIP() << "no display number free for a relay, or the X server has no socket in /tmp/.X11-unix";

    const auto clock = folder.launch(Audio::Dummy, Expect::NoWindow, [&](QProcessEnvironment &env) {
        env.insert("DISPLAY", relay.display());
    });
    const std::optional<int> status = clock->waitForExit(10000);
    const QString printed = clock->log();
    ASSERT_TRUE(status) << "no plain exit (a crash, or still running); it printed: " << printed.toStdString();
    EXPECT_EQ(*status, 1) << printed.toStdString();
    EXPECT_EQ(printed.count('\n'), 1) << printed.toStdString();
    EXPECT_TRUE(printed.contains("cannot reach an X display")) << printed.toStdString();
    EXPECT_GT(relay.connectionsSeen(), GetParam().connection) << "the cut connection was never made";
}

INSTANTIATE_TEST_SUITE_P(Moments, LostDisplay,
                         ::testing::Values(Cut{"GoneBeforeTheToolkitConnects", 1, 0},
                                           Cut{"GoneInTheToolkitsHandshake", 1, 20},
                                           Cut{"GoneAfterTheHandshake", 1, 12000},
                                           Cut{"GoneWhileTheWindowIsMade", 1, 30000},
                                           Cut{"GoneOnceTheWindowIsUp", 1, 42000}),
                         [](const auto &row) { return std::string(row.param.name); });
