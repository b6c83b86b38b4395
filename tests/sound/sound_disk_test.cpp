// The sound layer against SDL's disk driver, which writes every sample that reaches the device
// to a file. The device is opened in the layer's own format, so the built sounds (in that same
// format) must arrive byte for byte.
#include "sound_test_env.h"
#include "stream_match.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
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

// Plays sounds through a layer whose device stream lands in a file, then reads that file back and
// compares it sample by sample, or measures its pitch and length. DiskSound holds what the suites
// share: SetUpTestSuite loads the two built sounds and records the ding once per suite, and each
// test gets a fresh Listener. A test makes its calls first and then asks for captured(), which
// waits for the device to close, so a loop has to be stopped or replaced before that. The
// parameter tables name sounds by Which, and samples() turns the name into data when the test
// runs.
enum class Which { Start, End, Tone };

// The built sounds by their full path, any other name as given.
QString callName(const char *file)
{
    // A name with no built file, such as no-such-sound.wav, goes to the layer unchanged, so the
    // same tables can also ask for the ding.
    const QString built = builtSound(file);
    return QFileInfo::exists(built) ? built : QString::fromUtf8(file);
}

// One stretch of the expected stream. The tables that hold these are built before SetUpTestSuite
// loads any samples, so they carry a name for the sound and not its data.
struct Heard {
    Part part;
    Which sound;
};

// A fresh layer whose device stream lands in a file of its own.
class Listener {
public:
    Listener()
    {
        // The disk driver opens (and empties) this file each time the device opens.
        qputenv("SDL_AUDIODRIVER", "disk");
        // Both variables are set before the layer is made and before anything can open a device,
        // so no test writes into the file of the one before it.
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(dir.filePath(QStringLiteral("heard.raw"))));
        sound = makeSound();
    }

    // Everything that reached the device, once it has been closed again.
    Pcm captured()
    {
        // The wait gives up after 20 seconds. As this is an EXPECT, whatever has been written by
        // then is still read, and the caller can describe it in its own failure message.
        EXPECT_TRUE(waitUntilDeviceClosed()) << "the device stays open after the sound";
        return readRawS16(dir.filePath(QStringLiteral("heard.raw")));
    }

    // Declared before the layer and so destroyed after it: the folder is still there while the
    // layer shuts down.
    QTemporaryDir dir;
    std::unique_ptr<platform::Sound> sound;
};

class DiskSound : public ::testing::Test {
protected:
    // gtest runs this once for every suite built on the fixture, DiskSequence and DiskSync among
    // them, so the shared samples are loaded again each time.
    static void SetUpTestSuite()
    {
        start = builtSamples("start.wav");
        end = builtSamples("end.wav");
        // The stand-in ding, as it reaches the device when a file is missing.
        Listener probe;
        // Played once and not looped, so the device closes by itself and captured() can return
        // without a stopAll.
        probe.sound->play(QStringLiteral("no-such-sound.wav"), Repeat::Once, Wait::No);
        const Pcm heard = probe.captured();
        // Taken from its first sound on, as the device may begin with silence; any quiet samples
        // the ding itself begins with come round again at its end, which keeps the loop period.
        const size_t toneSamples =
            size_t(platform::kDefaultToneMilliseconds) * platform::kSoundDeviceRate / 1000;
        const Span loud = loudSpan(heard);
        // Copies only when a full ding fits behind the first loud sample. A recording that is
        // silent or too short copies nothing, which keeps the iterators inside heard.
        if (loud.length() > 0 && loud.first + toneSamples <= heard.size())
            tone.assign(heard.begin() + qsizetype(loud.first),
                        heard.begin() + qsizetype(loud.first + toneSamples));
    }

    // A failed ASSERT here keeps the test body from running, so no test compares a stream with an
    // empty sound.
    void SetUp() override
    {
        ASSERT_FALSE(start.empty()) << "start.wav missing or not in the device format";
        ASSERT_FALSE(end.empty()) << "end.wav missing or not in the device format";
        ASSERT_FALSE(tone.empty()) << "a missing file played nothing";
        ASSERT_TRUE(listener.dir.isValid());
    }

    Pcm captured() { return listener.captured(); }

    // Returns a reference to the static samples, so the addresses that segments() takes from it
    // stay good after that call has returned.
    static const Pcm &samples(Which w) { return w == Which::Start ? start : w == Which::End ? end : tone; }

    static std::vector<Segment> segments(const std::vector<Heard> &heard)
    {
        std::vector<Segment> out;
        for (const Heard &h : heard)
            out.push_back({h.part, &samples(h.sound)});
        return out;
    }

    // Text for failure messages: the stream's length and loud stretch beside the lengths of the
    // three known sounds, all in samples, which shows whether something was cut, doubled or
    // missing.
    static std::string describe(const Pcm &stream)
    {
        const Span loud = loudSpan(stream);
        return "stream of " + std::to_string(stream.size()) + " samples, sound from " +
               std::to_string(loud.first) + " to " + std::to_string(loud.last) + "; start.wav " +
               std::to_string(start.size()) + ", end.wav " + std::to_string(end.size()) + ", ding " +
               std::to_string(tone.size());
    }

    // Pauses are counted in lengths of end.wav, so the tables still hold when the built file
    // changes length. With 2.5 a loop has time to come round and is then cut partway; with 0.3 a
    // single play is cut early. The sleep runs on the wall clock and not on the device's, so the
    // exact number of samples heard varies.
    void pauseFor(double endLengths)
    {
        std::this_thread::sleep_for(
            std::chrono::duration<double>(endLengths * double(end.size()) / platform::kSoundDeviceRate));
    }

    // One copy shared by every suite derived from the fixture.
    inline static Pcm start, end, tone;
    // Has to stay above the two references below, which bind to its members: members are
    // initialised in the order they are declared.
    Listener listener;
    QTemporaryDir &dir = listener.dir;
    std::unique_ptr<platform::Sound> &sound = listener.sound;
};

// ---- what reaches the device, call after call

struct Step {
    const char *file;  // null: stopAll()
    Repeat repeat;
    // For a stopAll() step, neither this nor repeat is looked at.
    Wait wait;
    double pauseAfter;  // in lengths of end.wav
};

// One row: the calls to make and the stream they must leave behind. The two lists need not be
// equally long, as a stopAll() step adds nothing to hear. The label becomes part of the test's
// name, so it has to be unique and made of letters, digits or underscores.
struct Sequence {
    const char *label;
    std::vector<Step> steps;
    std::vector<Heard> heard;
};

// gtest finds this by the argument's type and prints the label in place of the struct's raw bytes.
void PrintTo(const Sequence &c, std::ostream *os) { *os << c.label; }

// DiskSound is already a gtest fixture and also serves the plain TEST_F tests, so the parameter
// comes in through the interface class and not through TestWithParam.
class DiskSequence : public DiskSound, public ::testing::WithParamInterface<Sequence> {};

// Runs the steps in order, pausing after each, and compares the whole stream at the end. A row
// whose last step left a loop running would only run into the time limit of captured().
TEST_P(DiskSequence, DeviceReceivesExactlyThePlayedSamples)
{
    for (const Step &step : GetParam().steps) {
        if (step.file) {
            EXPECT_TRUE(sound->play(callName(step.file), step.repeat, step.wait));
        } else {
            sound->stopAll();
        }
        pauseFor(step.pauseAfter);
    }
    const Pcm stream = captured();
    EXPECT_TRUE(streamIs(stream, segments(GetParam().heard))) << describe(stream);
}

// In LoopRepeatsUntilTheNextCall, end.wav loops for about 2.5 lengths and start.wav then replaces
// it, so the stream must be end.wav repeated and broken off, followed by all of start.wav.
// NextCallCutsAnAsyncSound pauses for only 0.3 of a length, so just a beginning of end.wav is
// expected.
const Sequence sequences[] = {
    {"AsyncPlaysOnce", {{"start.wav", Repeat::Once, Wait::No, 0}}, {{Part::Whole, Which::Start}}},
    {"LoopRepeatsUntilTheNextCall",
     {{"end.wav", Repeat::Loop, Wait::No, 2.5}, {"start.wav", Repeat::Once, Wait::No, 0}},
     {{Part::Looped, Which::End}, {Part::Whole, Which::Start}}},
    {"SyncCutsTheLoopAndPlaysWhole",
     {{"end.wav", Repeat::Loop, Wait::No, 2.5}, {"end.wav", Repeat::Once, Wait::UntilEnd, 0}},
     {{Part::Looped, Which::End}, {Part::Whole, Which::End}}},
    {"NextCallCutsAnAsyncSound",
     {{"end.wav", Repeat::Once, Wait::No, 0.3}, {"start.wav", Repeat::Once, Wait::No, 0}},
     {{Part::Cut, Which::End}, {Part::Whole, Which::Start}}},
    {"StopAllEndsALoop",
     {{"end.wav", Repeat::Loop, Wait::No, 2.5}, {nullptr, Repeat::Once, Wait::No, 0}},
     {{Part::Looped, Which::End}}},
    {"MissingFileLoopsTheDing",
     {{"no-such-sound.wav", Repeat::Loop, Wait::No, 1.0}, {nullptr, Repeat::Once, Wait::No, 0}},
     {{Part::Looped, Which::Tone}}},
};

// The label ends the test's name, as in
// Calls/DiskSequence.DeviceReceivesExactlyThePlayedSamples/AsyncPlaysOnce.
INSTANTIATE_TEST_SUITE_P(Calls, DiskSequence, ::testing::ValuesIn(sequences),
                         [](const auto &row) { return std::string(row.param.label); });

// ---- a synchronous play returns once the whole sound has been played

struct SyncCase {
    const char *label;
    const char *file;
    Which heard;
};

void PrintTo(const SyncCase &c, std::ostream *os) { *os << c.label; }

class DiskSync : public DiskSound, public ::testing::WithParamInterface<SyncCase> {};

// Checks time and data separately: a play that waits long enough but drops samples fails on the
// stream, and one that delivers everything but returns early fails on the clock.
TEST_P(DiskSync, ReturnsAfterTheWholeSound)
{
    const Pcm &expected = samples(GetParam().heard);
    const auto before = SteadyClock::now();
    EXPECT_TRUE(sound->play(callName(GetParam().file), Repeat::Once, Wait::UntilEnd));
    const auto took = SteadyClock::now() - before;
    // Only a lower bound, with 30 ms of slack, since a busy machine may make the call take longer
    // by any amount.
    EXPECT_GE(took, lengthOf(expected) - 30ms);
    const Pcm stream = captured();
    EXPECT_TRUE(streamIs(stream, segments({{Part::Whole, GetParam().heard}}))) << describe(stream);
}

INSTANTIATE_TEST_SUITE_P(Files, DiskSync,
                         ::testing::Values(SyncCase{"EndWav", "end.wav", Which::End},
                                           SyncCase{"StartWav", "start.wav", Which::Start},
                                           SyncCase{"MissingFile", "no-such-sound.wav", Which::Tone}),
                         [](const auto &row) { return std::string(row.param.label); });

// ---- anything that is not a readable WAV plays the ding

struct BadFile {
    const char *label;
    QByteArray content;  // "-": no file at all
    bool isFolder;
};

void PrintTo(const BadFile &c, std::ostream *os) { *os << c.label; }

// Each row puts something at one path that cannot be played as a WAV, or leaves the path empty,
// and expects exactly one whole ding.
class DiskBadFile : public DiskSound, public ::testing::WithParamInterface<BadFile> {};

TEST_P(DiskBadFile, PlaysTheDing)
{
    const QString path = dir.filePath(QStringLiteral("bad.wav"));
    if (GetParam().isFolder) {
        ASSERT_TRUE(QDir().mkpath(path));
    } else if (GetParam().content != "-") {
        // Lives only inside this branch: its destructor closes the file, which flushes the bytes
        // to disk before the layer reads the path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().content);
    }
    EXPECT_TRUE(sound->play(path, Repeat::Once, Wait::No));
    const Pcm stream = captured();
    EXPECT_TRUE(streamIs(stream, segments({{Part::Whole, Which::Tone}}))) << describe(stream);
}

// Builds the start of a WAV file up to the end of its format chunk: 20 bytes, the two-byte tag and
// 14 more, 36 in all. The tag goes in low byte first, so 0x1234 becomes 0x34, 0x12. The literals
// contain zero bytes, so their lengths are passed explicitly; without them the text would end at
// the first zero.
QByteArray riffWithFormat(int formatTag)
{
    QByteArray b("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00", 20);
    b += char(formatTag & 0xff);
    b += char(formatTag >> 8);
    b += QByteArray("\x01\x00\x44\xac\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00", 14);
    return b;
}

// The three RIFF rows differ in how far a reader gets: one stops after the format chunk, one has
// data under an unknown tag, and one has a data chunk that declares no samples.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DiskBadFile,
    ::testing::Values(BadFile{"Missing", "-", false}, BadFile{"Empty", "", false},
                      BadFile{"Text", "twelve o'clock\n", false},
                      BadFile{"HeaderWithoutData", riffWithFormat(1), false},
                      BadFile{"UnknownEncoding",
                              riffWithFormat(0x1234) + QByteArray("data\x04\x00\x00\x00\x01\x02\x03\x04", 12),
                              false},
                      BadFile{"NoSamples", riffWithFormat(1) + QByteArray("data\x00\x00\x00\x00", 8), false},
                      BadFile{"Folder", "", true}),
    [](const auto &row) { return std::string(row.param.label); });

TEST_F(DiskSound, DingIsShortSoftAndSoundsThroughout)
{
    const Span loud = loudSpan(tone, 0);
    // The loud stretch must cover at least 85 % of the ding, so it may not be a short blip
    // followed by silence.
    EXPECT_GE(loud.length(), tone.size() * 85 / 100);
    // Together with the next line this keeps the peak between 3276 and 16383, a tenth and a half
    // of the 16-bit range.
    EXPECT_GT(peak(tone), 32767 / 10);
    EXPECT_LT(peak(tone), 32767 / 2);
}

// ---- other WAV encodings are converted to the device format

class DiskConversion : public DiskSound, public ::testing::WithParamInterface<ToneFile> {};

// Converted samples have no reference to match byte for byte, so the test measures the stream. For
// the 22050 Hz row, 0.5 s and 660 Hz with 3 % tolerance allow 0.485 to 0.515 s and about 640 to
// 680 Hz.
TEST_P(DiskConversion, KeepsLengthAndPitch)
{
    const ToneFile &t = GetParam();
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(writeToneWav(path, t));
    EXPECT_TRUE(sound->play(path, Repeat::Once, Wait::No));
    const Pcm stream = captured();
    const Span loud = loudSpan(stream, 64);
    const double rate = platform::kSoundDeviceRate;
    EXPECT_NEAR(loud.length() / rate, t.seconds, t.seconds * 0.03);
    EXPECT_NEAR(crossingHz(stream, loud.first, loud.last, int(rate)), t.hz, t.hz * 0.03);
    // The peak has to stay near half of full scale, 16383 give or take 1638, so a conversion that
    // changes the volume fails even when the pitch is right.
    EXPECT_NEAR(peak(stream), 32767 / 2, 32767 / 20);
}

INSTANTIATE_TEST_SUITE_P(Encodings, DiskConversion,
                         ::testing::Values(ToneFile{22050, 1, Encoding::S16, 660, 0.5},
                                           ToneFile{48000, 2, Encoding::S16, 440, 0.4},
                                           ToneFile{11025, 1, Encoding::U8, 330, 0.5},
                                           ToneFile{44100, 2, Encoding::F32, 880, 0.3}),
                         [](const auto &row) {
                             // The name is put together from the row's own values, for example
                             // 22050Hz1chS16, so two rows may not share rate, channels and
                             // encoding.
                             const ToneFile &tone = row.param;
                             const char *enc = tone.encoding == Encoding::U8    ? "U8"
                                               : tone.encoding == Encoding::S16 ? "S16"
                                                                                : "F32";
                             return std::to_string(tone.rate) + "Hz" + std::to_string(tone.channels) + "ch" +
                                    enc;
                         });

// ---- where a bare name is found

struct Lookup {
    const char *label;
    bool inWorkingFolder;   // holds a 440 Hz probe
    bool besideExecutable;  // holds an 880 Hz probe
    bool inShareFolder;     // ../share/kiro-clock from the program's folder: a 660 Hz probe
    // Each folder's probe has its own pitch, so the pitch heard tells which copy was played.
    double heardHz;         // 0: the ding
};

void PrintTo(const Lookup &c, std::ostream *os) { *os << c.label; }

class DiskLookup : public DiskSound, public ::testing::WithParamInterface<Lookup> {
protected:
    // Runs after a failed ASSERT too. A probe left beside the program or in the share folder would
    // be found by the next row, and Neither would then hear it.
    void TearDown() override
    {
        QFile::remove(besideExe);
        QFile::remove(shareFolder.filePath(probe));
        // rmdir removes only empty folders, so the probe has to go first, and a share folder that
        // holds anything else stays.
        QDir().rmdir(shareFolder.path());
        QDir().rmdir(QFileInfo(shareFolder.path()).path());
        QDir::setCurrent(previousFolder);
    }
    const QString probe = QStringLiteral("kiro-lookup-probe.wav");
    const QString besideExe = QCoreApplication::applicationDirPath() + QLatin1Char('/') + probe;
    // cleanPath resolves the "..", so a program in /b/tests gives /b/share/kiro-clock, and
    // TearDown can take /b/share as its parent.
    const QDir shareFolder{QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/kiro-clock")};
    // Read while the fixture is being built, before the test body moves to another folder.
    const QString previousFolder = QDir::currentPath();
};

TEST_P(DiskLookup, BareNameIsLookedForInTheWorkingFolderBesideTheProgramThenInItsShareFolder)
{
    QTemporaryDir working;
    ASSERT_TRUE(working.isValid());
    if (GetParam().inWorkingFolder) {
        ASSERT_TRUE(writeToneWav(working.filePath(probe), {44100, 1, Encoding::S16, 440, 0.3}));
    }
    if (GetParam().besideExecutable) {
        ASSERT_TRUE(writeToneWav(besideExe, {44100, 1, Encoding::S16, 880, 0.3}));
    }
    if (GetParam().inShareFolder) {
        ASSERT_TRUE(QDir().mkpath(shareFolder.path()));
        ASSERT_TRUE(writeToneWav(shareFolder.filePath(probe), {44100, 1, Encoding::S16, 660, 0.3}));
    }
    // The layer already exists at this point, so a row passes only if the working folder is looked
    // up when the sound is played and not when the layer is made.
    ASSERT_TRUE(QDir::setCurrent(working.path()));

    EXPECT_TRUE(sound->play(probe, Repeat::Once, Wait::No));
    const Pcm stream = captured();
    if (GetParam().heardHz == 0) {
        EXPECT_TRUE(streamIs(stream, segments({{Part::Whole, Which::Tone}}))) << describe(stream);
    } else {
        const Span loud = loudSpan(stream, 64);
        // The probes lie 220 Hz apart or more, so a tolerance of 10 Hz cannot mistake one for
        // another.
        EXPECT_NEAR(crossingHz(stream, loud.first, loud.last, platform::kSoundDeviceRate), GetParam().heardHz,
                    10);
    }
}

// WorkingFolderWins puts a probe in all three places and must hear 440 Hz; without the working
// folder's copy, the one beside the program comes before the share folder's.
INSTANTIATE_TEST_SUITE_P(Folders, DiskLookup,
                         ::testing::Values(Lookup{"WorkingFolderOnly", true, false, false, 440},
                                           Lookup{"BesideProgramOnly", false, true, false, 880},
                                           Lookup{"ShareFolderOnly", false, false, true, 660},
                                           Lookup{"WorkingFolderWins", true, true, true, 440},
                                           Lookup{"BesideProgramBeforeShareFolder", false, true, true, 880},
                                           Lookup{"Neither", false, false, false, 0}),
                         [](const auto &row) { return std::string(row.param.label); });

// ---- the device, and SDL's audio thread, exist only while something plays

TEST_F(DiskSound, DeviceRunsOnlyWhileASoundPlays)
{
    EXPECT_FALSE(platform::SdlSoundDeviceRunning()) << "made without playing";
    EXPECT_FALSE(sdlAudioThreadAlive());

    sound->play(builtSound("end.wav"), Repeat::Loop, Wait::No);
    // Must be true as soon as play returns, whereas the thread may take a moment to name itself
    // and is therefore polled for.
    EXPECT_TRUE(platform::SdlSoundDeviceRunning());
    EXPECT_TRUE(sdlAudioThreadAppears());

    // Replaces the loop with a sound that ends, after which the device has to close without a
    // stopAll.
    sound->play(builtSound("start.wav"), Repeat::Once, Wait::No);
    EXPECT_TRUE(waitUntilDeviceClosed()) << "still open after start.wav ended";
    EXPECT_FALSE(sdlAudioThreadAlive());

    sound->play(builtSound("start.wav"), Repeat::Once, Wait::UntilEnd);
    EXPECT_TRUE(waitUntilDeviceClosed()) << "still open after a synchronous play";
    EXPECT_FALSE(sdlAudioThreadAlive());

    sound->play(builtSound("end.wav"), Repeat::Loop, Wait::No);
    sound->stopAll();
    // Checked without waiting: the device and its thread must be gone by the time stopAll returns.
    EXPECT_FALSE(platform::SdlSoundDeviceRunning()) << "stopAll leaves the device open";
    EXPECT_FALSE(sdlAudioThreadAlive());
}

// Everything written into a named pipe until its writer closes it; what came by `giveUp` otherwise.
Pcm readPipeToEnd(const QString &path, SteadyClock::time_point giveUp)
{
    QByteArray bytes;
    // Without O_NONBLOCK, opening a pipe for reading waits for a writer, and giveUp would have no
    // say if none came.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return {};
    // read returns 0 both before a writer has come and after the last one has closed. Only once
    // bytes have arrived does 0 mean the end.
    bool writerCame = false;
    while (SteadyClock::now() < giveUp) {
        // Waits at most 50 ms at a time, so the loop gets back to its deadline even when nothing
        // arrives.
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 50);
        char chunk[8192];
        // A negative result, as when the writer is connected but has nothing ready, matches no
        // branch below and simply leads to the next round.
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            writerCame = true;
            bytes.append(chunk, qsizetype(n));
        } else if (n == 0 && writerCame) {
            break;  // the device closed its file
        } else if (n == 0) {
            std::this_thread::sleep_for(5ms);  // no writer yet
        }
    }
    ::close(fd);
    // Two bytes make a sample, and the division drops an odd byte at the end: 5 bytes give 2
    // samples.
    Pcm pcm(size_t(bytes.size()) / 2);
    std::memcpy(pcm.data(), bytes.constData(), pcm.size() * 2);
    return pcm;
}

// A play that does not wait returns while its device is still opening: here the disk driver's
// file is a named pipe nobody reads yet, so that opening it blocks until the test starts to read.
TEST_F(DiskSound, APlayThatDoesNotWaitReturnsBeforeItsDeviceIsOpen)
{
    const QString pipe = dir.filePath(QStringLiteral("pipe.raw"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The fixture has already made the layer, but the disk driver looks up this name when the
    // device opens, so the pipe is used for the play below.
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(pipe));
    // Runs in a thread of its own, so a play that blocks on the pipe cannot keep the test from
    // going on to read it.
    auto played = std::async(std::launch::async,
                             [this] { return sound->play(callName("start.wav"), Repeat::Once, Wait::No); });
    const bool returned = played.wait_for(10s) == std::future_status::ready;
    EXPECT_TRUE(platform::SdlSoundDeviceRunning()) << "the device counts as closed while it opens";
    // Reading lets the open finish, whatever happened above.
    const Pcm stream = readPipeToEnd(pipe, SteadyClock::now() + 20s);
    // Reported only after the pipe has been read: a play that did wait is released by then, so
    // played.get() can return.
    EXPECT_TRUE(returned) << "the play waited for its device to open";
    EXPECT_TRUE(played.get());
    EXPECT_TRUE(streamIs(stream, segments({{Part::Whole, Which::Start}}))) << describe(stream);
    EXPECT_TRUE(waitUntilDeviceClosed());
}

// The clock ends on SIGTERM and SIGINT by their default action; SDL must leave them alone.
struct Signal {
    const char *name;
    int number;
};

class DiskSignal : public DiskSound, public ::testing::WithParamInterface<Signal> {};

TEST_P(DiskSignal, PlayingLeavesItAlone)
{
    sound->play(builtSound("start.wav"), Repeat::Once, Wait::No);
    // With a null new action, sigaction changes nothing and only reports the handler now in place.
    struct sigaction now {};
    ASSERT_EQ(sigaction(GetParam().number, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "signal " << GetParam().number;
    sound->stopAll();
}

INSTANTIATE_TEST_SUITE_P(Termination, DiskSignal,
                         ::testing::Values(Signal{"Sigterm", SIGTERM}, Signal{"Sigint", SIGINT}),
                         [](const auto &row) { return std::string(row.param.name); });

// The program may end from another thread while the window waits on the acknowledgement sound.
TEST_F(DiskSound, StopAllFromAnotherThreadEndsASynchronousPlay)
{
    // Stops the sound about 0.3 of its length in, while the test's own thread is still inside
    // play.
    std::thread ending([this] {
        pauseFor(0.3);
        sound->stopAll();
    });
    EXPECT_TRUE(sound->play(builtSound("end.wav"), Repeat::Once, Wait::UntilEnd));
    // Has to be reached on every path, as destroying a thread that was not joined ends the
    // program; the check above is therefore an EXPECT, which does not leave the test.
    ending.join();
    const Pcm stream = captured();
    EXPECT_TRUE(streamIs(stream, segments({{Part::Cut, Which::End}}))) << describe(stream);
}

}  // namespace
