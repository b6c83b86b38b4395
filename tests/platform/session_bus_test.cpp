// Whether a session bus answers, asked with a deadline: a socket that never answers, a real bus,
// and the addresses that are left to libdbus.
#include "platform/session_bus.h"
#include "support/private_bus.h"
#include "support/silent_server.h"

#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

class BusProbe : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QByteArray pathIn(const char *name) const { return QFile::encodeName(dir.filePath(name)); }
    QTemporaryDir dir{support::ShortTempRoot() + QStringLiteral("/kiro-probe-XXXXXX")};
};

struct Address {
    const char *label;
    std::function<QByteArray(const QByteArray &silentPath)> make;  // from the silent socket's path
    bool silent;
};

void PrintTo(const Address &a, std::ostream *os) { *os << a.label; }

class ProbeAddress : public BusProbe, public ::testing::WithParamInterface<Address> {};

TEST_P(ProbeAddress, SilentOnlyWhenTheSocketTakesTheConnectionAndSaysNothing)
{
    support::SilentServer server(dir.filePath("silent"));
    ASSERT_TRUE(server.listening());
    const auto asked = Clock::now();
    EXPECT_EQ(platform::SessionBusSilent(GetParam().make(pathIn("silent")), 300ms), GetParam().silent);
    EXPECT_LT(Clock::now() - asked, 2s) << "the probe overran its allowance";
}

QByteArray Escaped(const QByteArray &path)
{
    QByteArray out;
    for (char c : path)
        out += '%' + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
    return out;
}

const Address addresses[] = {
    {"SilentSocket", [](const QByteArray &p) { return "unix:path=" + p; }, true},
    {"SilentSocketEscaped", [](const QByteArray &p) { return "unix:path=" + Escaped(p); }, true},
    {"SilentAfterOneUnreachable",
     [](const QByteArray &p) { return "unix:path=" + p + "-missing;unix:path=" + p; }, true},
    {"SilentAfterAGuid", [](const QByteArray &p) { return "unix:path=" + p + ",guid=0123456789abcdef"; },
     true},
    {"NoSocketThere", [](const QByteArray &p) { return "unix:path=" + p + "-missing"; }, false},
    {"AnotherTransport", [](const QByteArray &) { return QByteArray("tcp:host=localhost,port=1"); }, false},
    {"AnotherTransportFirst", [](const QByteArray &p) { return "tcp:host=localhost,port=1;unix:path=" + p; },
     false},
    {"Disabled", [](const QByteArray &) { return QByteArray("disabled:"); }, false},
    {"Empty", [](const QByteArray &) { return QByteArray(); }, false},
};

INSTANTIATE_TEST_SUITE_P(Addresses, ProbeAddress, ::testing::ValuesIn(addresses),
                         [](const auto &row) { return std::string(row.param.label); });

TEST_F(BusProbe, ARealBusAnswers)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << bus.error().toStdString();
    EXPECT_FALSE(platform::SessionBusSilent(bus.address().toUtf8(), 2s)) << bus.address().toStdString();
}

TEST_F(BusProbe, AnAbstractSocketThatNeverAnswersIsSilent)
{
    const QByteArray name = "kiro-probe-" + QByteArray::number(qint64(::getpid()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), length), 0);
    ASSERT_EQ(::listen(fd, 8), 0);  // never accepted: the connection waits in the backlog
    EXPECT_TRUE(platform::SessionBusSilent("unix:abstract=" + name, 300ms));
    ::close(fd);
    EXPECT_FALSE(platform::SessionBusSilent("unix:abstract=" + name, 300ms)) << "nobody listens any more";
}

}  // namespace
