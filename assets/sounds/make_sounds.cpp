// Writes the program's two sounds, start.wav and end.wav, into the folder given as the only
// argument: 16-bit mono PCM at 44100 Hz, the very format the sound layer opens its device in,
// so they play without conversion.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

struct Partial {
    double multiple;  // of the note's frequency
    double level;
};

struct Note {
    double at;      // seconds from the start of the file
    double length;  // seconds, release included
    double frequency;
    double attack;   // seconds of soft rise
    double decay;    // time constant of the fall after the attack
    double release;  // seconds of soft fall to silence at the end
    std::vector<Partial> partials;
};

// 0 at t <= 0, 1 at t >= width, a half cosine between: no corner, hence no click.
double ramp(double t, double width)
{
    if (t <= 0)
        return 0;
    if (t >= width)
        return 1;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / width);
}

void addNote(std::vector<double> &mix, const Note &note)
{
    const auto first = static_cast<size_t>(std::lround(note.at * kRate));
    const auto count = static_cast<size_t>(std::lround(note.length * kRate));
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = double(i) / kRate;
        const double envelope =
            ramp(t, note.attack) * std::exp(-t / note.decay) * ramp(note.length - t, note.release);
        double wave = 0;
        for (const Partial &p : note.partials)
            wave += p.level * std::sin(2 * std::numbers::pi * note.frequency * p.multiple * t);
        mix[first + i] += envelope * wave;
    }
}

std::vector<int16_t> render(double seconds, const std::vector<Note> &notes, double peak)
{
    std::vector<double> mix(static_cast<size_t>(std::lround(seconds * kRate)), 0.0);
    for (const Note &n : notes)
        addNote(mix, n);
    double loudest = 0;
    for (double v : mix)
        loudest = std::max(loudest, std::abs(v));
    const double gain = loudest > 0 ? peak * 32767 / loudest : 0;
    std::vector<int16_t> pcm(mix.size());
    std::transform(mix.begin(), mix.end(), pcm.begin(),
                   [gain](double v) { return static_cast<int16_t>(std::lround(v * gain)); });
    return pcm;
}

// A soft bell: the rising second note answers the first.
std::vector<int16_t> startChime()
{
    const std::vector<Partial> bell = {{1, 1.0}, {2, 0.22}, {3, 0.07}};
    return render(
        0.45, {{0.00, 0.26, 783.99, 0.006, 0.12, 0.06, bell}, {0.13, 0.32, 1046.50, 0.006, 0.14, 0.10, bell}},
        0.6);
}

// Four bright beeps and a rest. It loops as the alarm, so it starts and ends in silence.
std::vector<int16_t> endAlarm()
{
    const std::vector<Partial> bright = {{1, 1.0}, {2, 0.18}, {3, 0.10}};
    std::vector<Note> beeps;
    for (int i = 0; i < 4; ++i)
        beeps.push_back({0.005 + 0.16 * i, 0.11, 1567.98, 0.008, 0.6, 0.03, bright});
    return render(1.10, beeps, 0.7);
}

void put16(std::string &out, uint32_t v)
{
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}

void put32(std::string &out, uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

bool writeWav(const std::string &path, const std::vector<int16_t> &pcm)
{
    const auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::string file = "RIFF";
    put32(file, 36 + dataBytes);
    file += "WAVEfmt ";
    put32(file, 16);
    put16(file, 1);  // PCM
    put16(file, 1);  // mono
    put32(file, kRate);
    put32(file, kRate * 2);  // bytes per second
    put16(file, 2);          // bytes per frame
    put16(file, 16);         // bits per sample
    file += "data";
    put32(file, dataBytes);
    for (int16_t s : pcm)
        put16(file, static_cast<uint16_t>(s));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), std::streamsize(file.size()));
    return bool(out.flush());
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    if (!writeWav(folder + "/start.wav", startChime()) || !writeWav(folder + "/end.wav", endAlarm())) {
        std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
