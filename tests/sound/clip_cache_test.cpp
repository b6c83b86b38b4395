// The kept sounds: a WAV file is decoded once and kept while the file stays as it was; a file
// written again, replaced by another or removed is read afresh.
#include "platform/sound_clip.h"
#include "wav_test_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace soundtest;

namespace {

constexpr ToneFile kShort{platform::kSoundDeviceRate, 1, Encoding::S16, 440, 0.10};
constexpr ToneFile kLonger{platform::kSoundDeviceRate, 1, Encoding::S16, 440, 0.25};
constexpr ToneFile kHigher{platform::kSoundDeviceRate, 1, Encoding::S16, 880, 0.10};  // kShort's size

size_t framesOf(const ToneFile &t) { return size_t(std::lround(t.seconds * t.rate)); }

class ClipCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(writeToneWav(path, kShort));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("sound.wav");
    platform::ClipCache cache;
};

TEST_F(ClipCacheTest, AnUnchangedFileIsDecodedOnce)
{
    const auto first = cache.clipOf(path);
    ASSERT_EQ(first->size(), framesOf(kShort));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cache.clipOf(path), first) << "play " << i + 2 << " got another copy";
    EXPECT_EQ(cache.decodes(), 1);
}

TEST_F(ClipCacheTest, AFileWrittenAgainIsReadAgain)
{
    const auto first = cache.clipOf(path);
    ASSERT_TRUE(writeToneWav(path, kLonger));  // in place: the same inode
    const auto second = cache.clipOf(path);
    EXPECT_EQ(second->size(), framesOf(kLonger));
    EXPECT_EQ(cache.decodes(), 2);
    EXPECT_EQ(first->size(), framesOf(kShort)) << "a clip still playing must stay as it was";
}

// Renamed over the old one, with the same size: only the file's identity tells them apart.
TEST_F(ClipCacheTest, AFileReplacedByAnotherIsReadAgain)
{
    const auto first = cache.clipOf(path);
    const QString other = dir.filePath("other.wav");
    ASSERT_TRUE(writeToneWav(other, kHigher));
    ASSERT_EQ(QFileInfo(other).size(), QFileInfo(path).size());
    ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    const auto second = cache.clipOf(path);
    ASSERT_EQ(second->size(), first->size());
    EXPECT_NE(*second, *first);
    EXPECT_EQ(cache.decodes(), 2);
}

TEST_F(ClipCacheTest, AMissingOrUnreadableFileGivesNoSamples)
{
    ASSERT_FALSE(cache.clipOf(path)->empty());
    QFile::remove(path);
    EXPECT_TRUE(cache.clipOf(path)->empty()) << "a removed file still played";
    QFile junk(path);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a wav file at all");
    junk.close();
    EXPECT_TRUE(cache.clipOf(path)->empty());
    ASSERT_TRUE(writeToneWav(path, kShort));
    EXPECT_EQ(cache.clipOf(path)->size(), framesOf(kShort)) << "a file that came back is not read";
}

}  // namespace
