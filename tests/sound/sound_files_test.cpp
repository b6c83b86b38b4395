// The two sound files the build makes.
#include "wav_test_file.h"

#include <gtest/gtest.h>

using namespace soundtest;

namespace {

// Checks the built start.wav and end.wav as data, without playing them. The SoundFile tests run
// once for each row and cover format, length, loudness and quiet edges; the two tests at the end
// each look at the shape of one file.
struct Expected {
    const char *label;
    const char *name;
    double shortest, longest;  // seconds
};

class SoundFile : public ::testing::TestWithParam<Expected> {
protected:
    // Returns an empty WavFile after a failure, because an ASSERT cannot be used in a function
    // that returns a value.
    WavFile load()
    {
        const auto wav = parseWav(readAll(QStringLiteral(KIRO_SOUND_FILES_DIR "/") + GetParam().name));
        if (!wav)
            ADD_FAILURE() << GetParam().name << " is missing or not a RIFF/WAVE file";
        return wav.value_or(WavFile{});
    }
};

TEST_P(SoundFile, IsMonoSixteenBitPcmWithConsistentSizes)
{
    const WavFile w = load();
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.blockAlign, 2);
    EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << w.rate;
    // The RIFF size leaves out the 8 bytes of its own tag and size field: a 1036-byte file says
    // 1028.
    EXPECT_EQ(qsizetype(w.riffSize) + 8, w.fileSize);
    EXPECT_EQ(w.dataSize, w.samples.size() * 2);
}

TEST_P(SoundFile, LastsWithinItsLimits)
{
    const WavFile w = load();
    EXPECT_GE(w.seconds(), GetParam().shortest);
    EXPECT_LE(w.seconds(), GetParam().longest);
}

TEST_P(SoundFile, IsClearlyAudibleYetNeverClips)
{
    const WavFile w = load();
    // The peak must lie above 8191 and below 31128, a quarter and 95 % of full scale.
    EXPECT_GT(peak(w.samples), 32767 / 4);
    EXPECT_LT(peak(w.samples), 32767 * 95 / 100);
}

// Starting, ending and (for the loop) wrapping around must not jump: a jump is a click.
TEST_P(SoundFile, BeginsAndEndsAtRest)
{
    const WavFile w = load();
    // front() and back() are undefined on an empty vector, so the test stops here.
    ASSERT_GE(w.samples.size(), 2u);
    EXPECT_LE(std::abs(w.samples.front()), 64);
    EXPECT_LE(std::abs(w.samples.back()), 64);
    EXPECT_LE(std::abs(w.samples.back() - w.samples.front()), 64);
}

INSTANTIATE_TEST_SUITE_P(Built, SoundFile,
                         ::testing::Values(Expected{"Start", "start.wav", 0.3, 0.5},
                                           Expected{"End", "end.wav", 0.5, 2.0}),
                         [](const auto &row) { return std::string(row.param.label); });

TEST(StartWav, RisesFromTheFirstNoteToTheSecond)
{
    const auto w = parseWav(readAll(QStringLiteral(KIRO_SOUND_FILES_DIR "/start.wav")));
    ASSERT_TRUE(w);
    const size_t n = w->samples.size();
    // Measures from 5 % to 25 % of the file, then from 60 % to 90 %, which leaves out the edges
    // and the change between the notes.
    const double early = crossingHz(w->samples, n / 20, n / 4, w->rate);
    const double late = crossingHz(w->samples, n * 3 / 5, n * 9 / 10, w->rate);
    EXPECT_GT(late, early * 1.1) << early << " Hz then " << late << " Hz";
}

// The alarm is a phrase of separate beeps, not one long tone.
TEST(EndWav, IsAFewSeparateBeeps)
{
    const auto w = parseWav(readAll(QStringLiteral(KIRO_SOUND_FILES_DIR "/end.wav")));
    ASSERT_TRUE(w);
    const size_t window = size_t(w->rate) / 200;  // 5 ms
    const int loud = peak(w->samples) / 5;
    int beeps = 0;
    bool inBeep = false;
    // Steps in whole windows, 110 samples at 22050 Hz, and ignores a shorter rest.
    for (size_t at = 0; at + window <= w->samples.size(); at += window) {
        const Pcm part(w->samples.begin() + qsizetype(at), w->samples.begin() + qsizetype(at + window));
        const bool now = peak(part) > loud;
        // Adds one only where a quiet window is followed by a loud one: quiet, loud, loud, quiet,
        // loud counts 2.
        beeps += now && !inBeep;
        inBeep = now;
    }
    EXPECT_GE(beeps, 2);
    EXPECT_LE(beeps, 8);
}

}  // namespace
