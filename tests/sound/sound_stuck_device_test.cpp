// The sound layer when a device call does not return: the disk driver's file a named pipe nobody
// reads (its open waits for a reader), and a sound server that takes the connection and never
// answers. The caller's calls keep their deadlines, the layer says so once, and the next sound
// tries again once the stuck call has returned.
#include "sound_test_env.h"
#include "stream_match.h"
#include "support/silent_server.h"

#include <QFile>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace soundtest;
using platform::Repeat;
using platform::Wait;

namespace {

constexpr char kGivenUp[] = "the sound device did not answer within a second";

// What the layer writes to stderr meanwhile, kept in a file.
class StderrCapture {
public:
    StderrCapture()
    {
        std::fflush(stderr);
        saved = ::dup(2);
        const int fd = ::open(QFile::encodeName(file()).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrCapture()
    {
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
    }
    QByteArray text() const { return readAll(file()); }
    int linesWith(const char *words) const { return int(text().count(words)); }

private:
    QString file() const { return dir.filePath(QStringLiteral("stderr.txt")); }
    QTemporaryDir dir;
    int saved = -1;
};

bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds allowance)
{
    const auto giveUp = SteadyClock::now() + allowance;
    while (!condition() && SteadyClock::now() < giveUp)
        std::this_thread::sleep_for(5ms);
    return condition();
}

std::chrono::milliseconds since(SteadyClock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
}

// Reads the pipe, so that the open waiting on it returns, until the layer has closed the device.
bool unstickUntilClosed(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const auto giveUp = SteadyClock::now() + 20s;
    while (platform::SdlSoundDeviceRunning() && SteadyClock::now() < giveUp) {
        char chunk[8192];
        if (::read(fd, chunk, sizeof chunk) <= 0)
            std::this_thread::sleep_for(2ms);
    }
    ::close(fd);
    return !platform::SdlSoundDeviceRunning();
}

class StuckDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        start = builtSamples("start.wav");
        end = builtSamples("end.wav");
    }
    void SetUp() override
    {
        ASSERT_FALSE(start.empty()) << "start.wav missing or not in the device format";
        ASSERT_FALSE(end.empty()) << "end.wav missing or not in the device format";
        ASSERT_TRUE(dir.isValid());
    }
    inline static Pcm start, end;
    QTemporaryDir dir;
};

TEST_F(StuckDevice, AnOpenThatDoesNotReturnIsGivenUpAndTheNextSoundTriesAgain)
{
    const QString pipe = dir.filePath(QStringLiteral("pipe.raw"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(pipe));
    StderrCapture err;
    auto sound = makeSound();

    auto asked = SteadyClock::now();
    sound->play(builtSound("start.wav"), Repeat::Once, Wait::No);
    const auto asyncTook = since(asked);
    EXPECT_LT(asyncTook, 500ms) << "a play that does not wait waited for its device";

    // A waited play while the open hangs: silent, and as long as its sound, not longer.
    asked = SteadyClock::now();
    sound->play(builtSound("end.wav"), Repeat::Once, Wait::UntilEnd);
    const auto waitedTook = since(asked);
    EXPECT_GE(waitedTook, lengthOf(end) - 30ms);
    EXPECT_LT(waitedTook, lengthOf(end) + 1s) << "the waited play waited on the stuck device";
    EXPECT_TRUE(waitFor([&] { return err.linesWith(kGivenUp) > 0; }, 3s)) << err.text().toStdString();
    EXPECT_TRUE(platform::SdlSoundDeviceRunning()) << "the layer counts a call under way as done";

    asked = SteadyClock::now();
    sound->stopAll();
    const auto stopTook = since(asked);
    EXPECT_LT(stopTook, 500ms) << "stopAll waited on the stuck device";
    std::printf("with the open stuck: a play that does not wait took %lld ms, end.wav waited %lld ms "
                "(%lld ms long), stopAll %lld ms\n",
                static_cast<long long>(asyncTook.count()), static_cast<long long>(waitedTook.count()),
                static_cast<long long>(lengthOf(end).count()), static_cast<long long>(stopTook.count()));

    // Once the open returns, the device it brought is closed again: nothing plays any more.
    ASSERT_TRUE(unstickUntilClosed(pipe)) << "the late device was never closed";

    // The next sound opens a device of its own, and is heard.
    const QString heard = dir.filePath(QStringLiteral("heard.raw"));
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(heard));
    sound->play(builtSound("start.wav"), Repeat::Once, Wait::UntilEnd);
    EXPECT_TRUE(waitUntilDeviceClosed());
    const Pcm stream = readRawS16(heard);
    const Segment whole[] = {{Part::Whole, &start}};
    EXPECT_TRUE(streamIs(stream, whole)) << "heard " << stream.size() << " samples";
    EXPECT_EQ(err.linesWith(kGivenUp), 1) << err.text().toStdString();
}

// A sound server that takes the connection and never answers, reached by SDL's PulseAudio driver,
// named or first in SDL's own order.
struct Driver {
    const char *label;
    const char *name;  // null: SDL chooses
};

void PrintTo(const Driver &d, std::ostream *os) { *os << d.label; }

class SilentSoundServer : public StuckDevice, public ::testing::WithParamInterface<Driver> {};

TEST_P(SilentSoundServer, PlaysKeepTheirDeadlinesAndTheLayerGoesOnSilent)
{
    QTemporaryDir runtime(support::ShortTempRoot() + QStringLiteral("/kiro-XXXXXX"));
    ASSERT_TRUE(runtime.isValid());
    support::SilentServer server(runtime.filePath(QStringLiteral("pulse/native")));
    ASSERT_TRUE(server.listening()) << "cannot listen in " << runtime.path().toStdString();
    ASSERT_TRUE(QFile(dir.filePath(QStringLiteral("client.conf"))).open(QIODevice::WriteOnly));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qputenv("PULSE_CLIENTCONFIG", QFile::encodeName(dir.filePath(QStringLiteral("client.conf"))));
    for (const char *name : {"PULSE_SERVER", "PULSE_RUNTIME_PATH", "SDL_DISKAUDIOFILE"})
        qunsetenv(name);
    if (GetParam().name)
        qputenv("SDL_AUDIODRIVER", GetParam().name);
    else
        qunsetenv("SDL_AUDIODRIVER");
    StderrCapture err;
    auto sound = makeSound();

    auto asked = SteadyClock::now();
    sound->play(builtSound("end.wav"), Repeat::Once, Wait::UntilEnd);
    const auto waitedTook = since(asked);
    EXPECT_LT(waitedTook, lengthOf(end) + 1s) << "the waited play waited on the silent server";
    EXPECT_GT(server.connections(), 0) << "SDL never reached the sound server";
    EXPECT_TRUE(waitFor([&] { return err.linesWith(kGivenUp) == 1; }, 3s)) << err.text().toStdString();

    asked = SteadyClock::now();
    sound->play(builtSound("start.wav"), Repeat::Loop, Wait::No);
    sound->play(builtSound("start.wav"), Repeat::Once, Wait::UntilEnd);
    sound->stopAll();
    const auto laterTook = since(asked);
    EXPECT_LT(laterTook, lengthOf(start) + 500ms) << "later sounds waited on the silent server";
    std::printf("%s, server silent: end.wav waited %lld ms (%lld ms long); a loop, start.wav waited and "
                "stopAll %lld ms\n",
                GetParam().label, static_cast<long long>(waitedTook.count()),
                static_cast<long long>(lengthOf(end).count()), static_cast<long long>(laterTook.count()));

    // The server goes away: the stuck call returns, and nothing is left running.
    server.hangUp();
    EXPECT_TRUE(waitUntilDeviceClosed());
    EXPECT_EQ(err.linesWith(kGivenUp), 1) << err.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Drivers, SilentSoundServer,
                         ::testing::Values(Driver{"PulseAudioNamed", "pulseaudio"},
                                           Driver{"SdlsChoice", nullptr}),
                         [](const auto &row) { return std::string(row.param.label); });

}  // namespace
