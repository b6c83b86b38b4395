#pragma once
// Does a captured device stream consist of the expected sounds, back to back, then silence?
#include "wav_test_file.h"

#include <span>

namespace soundtest {

enum class Part {
    Whole,   // the sound from its first sample to its last
    Cut,     // a proper beginning of the sound
    Looped,  // the sound repeated, going on into its second round at least, stopping anywhere
};

struct Segment {
    Part part;
    const Pcm *sound;
};

// How far the stream from `at` follows `sound` repeated from its start, up to `limit` samples.
inline size_t repeatedRun(const Pcm &stream, size_t at, const Pcm &sound, size_t limit)
{
    size_t n = 0;
    while (n < limit && at + n < stream.size() && stream[at + n] == sound[n % sound.size()])
        ++n;
    return n;
}

inline bool matchesFrom(const Pcm &stream, size_t at, std::span<const Segment> rest)
{
    if (rest.empty())
        return std::all_of(stream.begin() + qsizetype(at), stream.end(), [](int16_t s) { return s == 0; });
    const Pcm &sound = *rest.front().sound;
    if (sound.empty())
        return false;
    const Part part = rest.front().part;
    const size_t limit = part == Part::Whole ? sound.size() : part == Part::Cut ? sound.size() - 1 : SIZE_MAX;
    // A loop must reach past the quiet start of its second round, into sound.
    const size_t wrapped = sound.size() + loudSpan(sound).first + 1;
    const size_t least = part == Part::Whole ? sound.size() : part == Part::Cut ? 1 : wrapped;
    // Where one sound gives way to the next is not known; try every place, longest first.
    for (size_t n = repeatedRun(stream, at, sound, limit); n >= least; --n)
        if (matchesFrom(stream, at + n, rest.subspan(1)))
            return true;
    return false;
}

// A device may begin with some silence before the first sound arrives.
inline bool streamIs(const Pcm &stream, std::span<const Segment> segments)
{
    const size_t lead =
        size_t(std::find_if(stream.begin(), stream.end(), [](int16_t s) { return s != 0; }) - stream.begin());
    for (size_t at = 0; at <= lead; ++at)
        if (matchesFrom(stream, at, segments))
            return true;
    return false;
}

}  // namespace soundtest
