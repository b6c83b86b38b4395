// The sound layer when its device goes away while a sound plays, as when the sound server restarts
// or a headset is unplugged. The disk driver writes into a named pipe the test reads; the test
// closes its end, so that SDL's next write fails and SDL counts the device as lost. The pipe is
// read again, as the device coming back, and the next sound must be heard there.
#include "sound_test_env.h"
#include "stream_match.h"

#include <QFile>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace soundtest;
using platform::Repeat;
using platform::Wait;

namespace {

// Reads the pipe on a thread of its own until stopped, or until its writer closes it once it has
// written something.
class PipeReader {
public:
    explicit PipeReader(const QString &path)
        : fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK))
    {
        if (fd >= 0)
            reader = std::thread([this] { readUntilDone(); });
    }
    ~PipeReader() { stop(); }

    bool open() const { return fd >= 0; }
    size_t samplesSoFar() const { return received / 2; }

    bool waitForSamples(size_t count, std::chrono::milliseconds allowance) const
    {
        const auto giveUp = SteadyClock::now() + allowance;
        while (samplesSoFar() < count && SteadyClock::now() < giveUp)
            std::this_thread::sleep_for(5ms);
        return samplesSoFar() >= count;
    }

    // Waits for the writer to close its end, `allowance` at most, then closes this end.
    Pcm stream(std::chrono::milliseconds allowance)
    {
        const auto giveUp = SteadyClock::now() + allowance;
        while (!writerClosed && SteadyClock::now() < giveUp)
            std::this_thread::sleep_for(5ms);
        stop();
        Pcm pcm(size_t(bytes.size()) / 2);
        std::memcpy(pcm.data(), bytes.constData(), pcm.size() * 2);
        return pcm;
    }

    // Closing the read end is what loses the device: the writer's next write fails with EPIPE.
    void stop()
    {
        stopping = true;
        if (reader.joinable())
            reader.join();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

private:
    void readUntilDone()
    {
        bool writerCame = false;
        while (!stopping) {
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, 20);
            char chunk[8192];
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n > 0) {
                writerCame = true;
                bytes.append(chunk, qsizetype(n));
                received += size_t(n);
            } else if (n == 0 && writerCame) {
                writerClosed = true;
                return;
            } else if (n == 0) {
                std::this_thread::sleep_for(5ms);  // no writer yet
            }
        }
    }

    int fd;
    std::thread reader;
    QByteArray bytes;  // the reader's own until it has been joined
    std::atomic<size_t> received{0};
    std::atomic<bool> stopping{false};
    std::atomic<bool> writerClosed{false};
};

struct NextSound {
    const char *label;
    const char *file;
    Repeat repeat;
    Wait wait;
    double lengthsBeforeStop;  // a loop is stopped after this many of its lengths
    Part heard;
};

void PrintTo(const NextSound &c, std::ostream *os) { *os << c.label; }

class LostDevice : public ::testing::TestWithParam<NextSound> {
protected:
    void SetUp() override
    {
        // As the program does: a write into a pipe nobody reads fails rather than ending the process.
        std::signal(SIGPIPE, SIG_IGN);
        ASSERT_TRUE(dir.isValid());
        ASSERT_FALSE(builtSamples("end.wav").empty()) << "end.wav missing or not in the device format";
        ASSERT_FALSE(builtSamples(GetParam().file).empty()) << GetParam().file << " missing";
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(pipe));
    }

    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("device.raw"));
};

TEST_P(LostDevice, TheNextSoundOpensADeviceAgainAndIsHeard)
{
    const Pcm ringing = builtSamples("end.wav");
    const Pcm next = builtSamples(GetParam().file);
    auto sound = makeSound();

    // The alarm rings, and its device goes away in the middle of it.
    {
        PipeReader device(pipe);
        ASSERT_TRUE(device.open());
        sound->play(builtSound("end.wav"), Repeat::Loop, Wait::No);
        ASSERT_TRUE(device.waitForSamples(ringing.size(), 10s)) << "the alarm never reached its device";
    }
    // SDL writes every 23 ms or so; its first write since is refused.
    std::this_thread::sleep_for(500ms);

    PipeReader device(pipe);
    ASSERT_TRUE(device.open());
    sound->play(builtSound(GetParam().file), GetParam().repeat, GetParam().wait);
    if (GetParam().repeat == Repeat::Loop) {
        std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::milliseconds>(
            lengthOf(next) * GetParam().lengthsBeforeStop));
        sound->stopAll();
    }
    const Pcm stream = device.stream(10s);
    EXPECT_TRUE(waitUntilDeviceClosed());
    const Segment heard[] = {{GetParam().heard, &next}};
    EXPECT_TRUE(streamIs(stream, heard))
        << "after the device was lost the next sound reached it as " << stream.size()
        << " samples, sound from " << loudSpan(stream).first << " to " << loudSpan(stream).last << "; "
        << GetParam().file << " has " << next.size();
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, LostDevice,
    ::testing::Values(NextSound{"AWaitedSound", "start.wav", Repeat::Once, Wait::UntilEnd, 0, Part::Whole},
                      NextSound{"TheAlarmAgain", "end.wav", Repeat::Loop, Wait::No, 2.5, Part::Looped}),
    [](const auto &row) { return std::string(row.param.label); });

}  // namespace
