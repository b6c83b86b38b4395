/*
 * Turns WAV bytes into a WavFile and sine tones into WAV bytes, and measures sample vectors.
 * Headers and tone samples are put together or taken apart byte by byte, lowest first, so the
 * host's byte order plays no part; readRawS16 alone copies bytes as they lie. Channels stay
 * interleaved in one Pcm, so loudSpan, crossingHz and peak count single samples, not frames.
 */
#pragma once
// Reading and writing WAV files in the tests, independently of the code under test, and a few
// measurements of 16-bit sample streams.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <optional>
#include <ostream>
#include <vector>

namespace soundtest {

using Pcm = std::vector<int16_t>;

// A file that cannot be opened looks the same as an empty one; parseWav then returns nothing and
// readRawS16 an empty vector.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Starts at the last byte and shifts up, so bytes 44 AC (hex) give 0xAC44 = 44100. The uint8_t
// cast keeps bytes from 0x80 up from being sign-extended over the rest. The caller must make sure
// that `bytes`, at most 4, lie within `b`.
inline uint32_t le(const QByteArray &b, qsizetype at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

struct WavFile {
    uint32_t riffSize = 0;
    qsizetype fileSize = 0;
    int format = 0, channels = 0, rate = 0, bits = 0, blockAlign = 0;
    uint32_t dataSize = 0;
    Pcm samples;  // only for 16-bit PCM

    // Counts `samples`, so it is 0 when the data was not 16-bit. 88200 samples in 2 channels at
    // 44100 Hz make 1 s; the max() calls avoid dividing by a zero from the header.
    double seconds() const { return double(samples.size()) / std::max(1, channels) / std::max(1, rate); }
};

// The fmt and data chunks of a RIFF/WAVE file, or nothing if it is not one.
inline std::optional<WavFile> parseWav(const QByteArray &b)
{
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return std::nullopt;
    WavFile w;
    w.riffSize = le(b, 4, 4);
    w.fileSize = b.size();
    bool haveFmt = false, haveData = false;
    // Each round needs the 8 bytes of chunk id and size; a shorter remainder at the end is
    // ignored.
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const uint32_t size = le(b, at + 4, 4);
        const qsizetype body = at + 8;
        if (body + qsizetype(size) > b.size())
            return std::nullopt;
        // 16 bytes cover all the fields read here, and a longer chunk is accepted with its extra
        // bytes skipped. Chunks with other ids are passed over too.
        if (id == "fmt " && size >= 16) {
            w.format = int(le(b, body, 2));
            w.channels = int(le(b, body + 2, 2));
            w.rate = int(le(b, body + 4, 4));
            w.blockAlign = int(le(b, body + 12, 2));
            w.bits = int(le(b, body + 14, 2));
            haveFmt = true;
        } else if (id == "data") {
            w.dataSize = size;
            // The bit depth comes from the fmt chunk, so samples are only filled when that chunk
            // stands before the data.
            if (w.bits == 16) {
                w.samples.resize(size / 2);
                for (size_t i = 0; i < w.samples.size(); ++i)
                    w.samples[i] = int16_t(le(b, body + qsizetype(2 * i), 2));
            }
            haveData = true;
        }
        // Chunks start at even offsets: a body of 5 bytes at 20 is followed by one pad byte, and
        // the next chunk starts at 26.
        at = body + qsizetype(size) + (size & 1);
    }
    return haveFmt && haveData ? std::optional(w) : std::nullopt;
}

// The raw stream the disk driver wrote: native-endian 16-bit samples.
inline Pcm readRawS16(const QString &path)
{
    const QByteArray b = readAll(path);
    // The halving drops an odd last byte, and the copy below takes its length from the vector, so
    // it stays within both buffers.
    Pcm pcm(size_t(b.size()) / 2);
    std::memcpy(pcm.data(), b.constData(), pcm.size() * 2);
    return pcm;
}

enum class Encoding { U8, S16, F32 };

struct ToneFile {
    int rate;
    int channels;
    Encoding encoding;
    double hz;
    double seconds;
};

// googletest finds this by argument-dependent lookup and uses it to print a ToneFile in test
// output.
inline void PrintTo(const ToneFile &t, std::ostream *os)
{
    *os << t.rate << " Hz, " << t.channels << " channel(s)";
}

// A sine at half scale, written in the asked-for encoding.
inline bool writeToneWav(const QString &path, const ToneFile &t)
{
    const int bytesPerSample = t.encoding == Encoding::U8 ? 1 : t.encoding == Encoding::S16 ? 2 : 4;
    const auto frames = size_t(std::lround(t.seconds * t.rate));
    QByteArray data;
    auto put = [&data](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            data += char((v >> (8 * i)) & 0xff);
    };
    for (size_t i = 0; i < frames; ++i) {
        const double v = 0.5 * std::sin(2 * std::numbers::pi * t.hz * double(i) / t.rate);
        for (int c = 0; c < t.channels; ++c) {
            // 8-bit WAV samples are unsigned around 128, so v = 0.5 becomes 191.5, rounded to 192;
            // the 16-bit ones are signed around 0.
            if (t.encoding == Encoding::U8)
                put(uint32_t(std::lround(128 + 127 * v)), 1);
            else if (t.encoding == Encoding::S16)
                put(uint32_t(uint16_t(int16_t(std::lround(32767 * v)))), 2);
            else {
                const float f = float(v);
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                put(bits, 4);
            }
        }
    }
    QByteArray file = "RIFF";
    auto put32 = [&file](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file += char((v >> (8 * i)) & 0xff);
    };
    auto put16 = [&file](uint32_t v) {
        file += char(v & 0xff);
        file += char((v >> 8) & 0xff);
    };
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    put32(uint32_t(36 + data.size()));
    file += "WAVEfmt ";
    put32(16);
    // Format tag 3 is IEEE float, 1 is integer PCM.
    put16(t.encoding == Encoding::F32 ? 3 : 1);
    put16(uint32_t(t.channels));
    put32(uint32_t(t.rate));
    put32(uint32_t(t.rate * t.channels * bytesPerSample));
    put16(uint32_t(t.channels * bytesPerSample));
    put16(uint32_t(8 * bytesPerSample));
    file += "data";
    put32(uint32_t(data.size()));
    file += data;
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(file) == file.size();
}

struct Span {
    size_t first = 0, last = 0;  // first and last sample louder than `floor`; last < first if none
    size_t length() const { return last >= first ? last - first + 1 : 0; }
};

inline Span loudSpan(const Pcm &pcm, int floor = 0)
{
    // Starts as the empty span, since a default Span{} is 0 to 0 and has length 1. The first loud
    // sample finds last < first and sets both ends; later ones move only `last`.
    Span s{1, 0};
    for (size_t i = 0; i < pcm.size(); ++i)
        if (std::abs(pcm[i]) > floor) {
            if (s.last < s.first)
                s.first = i;
            s.last = i;
        }
    return s;
}

// Pitch from the number of sign changes between samples `from` and `to`.
inline double crossingHz(const Pcm &pcm, size_t from, size_t to, int rate)
{
    // Zeros keep the previous sign, so +, 0, - is one change. A cycle has two changes: 880 of them
    // in one second give 440 Hz. `to` must be greater than `from` and within the stream, because
    // the duration is taken from their difference.
    int changes = 0, sign = 0;
    for (size_t i = from; i < to && i < pcm.size(); ++i) {
        const int s = pcm[i] > 0 ? 1 : pcm[i] < 0 ? -1 : 0;
        if (s != 0 && sign != 0 && s != sign)
            ++changes;
        if (s != 0)
            sign = s;
    }
    return changes / 2.0 / (double(to - from) / rate);
}

// Widening to int lets -32768 count as 32768; an empty stream gives 0.
inline int peak(const Pcm &pcm)
{
    int p = 0;
    for (int16_t s : pcm)
        p = std::max(p, std::abs(int(s)));
    return p;
}

}  // namespace soundtest
