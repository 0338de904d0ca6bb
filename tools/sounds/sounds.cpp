// sounds: writes the run-time sounds of Tamboro, synthesised here, into a run-time folder.
// Depends on libsndfile only. Usage: sounds <assets folder>
//   audio/kick.wav   a sine swept down from 160 Hz to 48 Hz under a fast decay, with a click
//   audio/snare.wav  two drum-head tones under band-limited noise (the snares)
//   audio/ride.wav   inharmonic bell partials with a shimmer of high noise, ringing long
//   engine basics/SCENE.ogg  the engine's substitute sound: a short soft two-tone chime
// Drums are mono 44100 Hz 16-bit WAV, quiet enough that the three together do not clip;
// the substitute is Ogg Vorbis. The output is the same on every run: the noise comes
// from a fixed-seed generator.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 44100;
constexpr double PI = 3.14159265358979323846;

// xorshift32: white noise in [-1, 1) that is the same on every machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : state(seed) {}
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state;
};

// One-pole filters, enough to shape noise.
struct LowPass {
    double a, y = 0.0;
    explicit LowPass(double cutoff) : a(1.0 - std::exp(-2.0 * PI * cutoff / RATE)) {}
    double operator()(double x) { return y += a * (x - y); }
};
struct HighPass {
    LowPass low;
    explicit HighPass(double cutoff) : low(cutoff) {}
    double operator()(double x) { return x - low(x); }
};

// A short linear rise so no sound starts with a step.
double attack(double t, double seconds) { return t < seconds ? t / seconds : 1.0; }

std::vector<double> kick() {
    std::vector<double> out(static_cast<size_t>(0.5 * RATE));
    Noise noise(0x4b1c4b1c);
    LowPass clickTone(3000.0);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double freq = 48.0 + 112.0 * std::exp(-t / 0.035);
        phase += 2.0 * PI * freq / RATE;
        const double body = std::sin(phase) * std::exp(-t / 0.16);
        const double click = clickTone(noise.next()) * std::exp(-t / 0.003);
        out[i] = attack(t, 0.001) * (0.95 * body + 0.6 * click);
    }
    return out;
}

std::vector<double> snare() {
    std::vector<double> out(static_cast<size_t>(0.35 * RATE));
    Noise noise(0x5a4e5a4e);
    HighPass bright(1200.0);
    LowPass soft(9000.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double head = (0.6 * std::sin(2.0 * PI * 185.0 * t) + 0.35 * std::sin(2.0 * PI * 330.0 * t)) *
                            std::exp(-t / 0.05);
        const double snares = soft(bright(noise.next())) * std::exp(-t / 0.09);
        out[i] = attack(t, 0.0015) * (0.7 * head + 1.1 * snares);
    }
    return out;
}

std::vector<double> ride() {
    std::vector<double> out(static_cast<size_t>(1.6 * RATE));
    Noise noise(0x71de71de);
    HighPass shimmer(6000.0);
    // Partials of a struck plate: not multiples of one fundamental.
    const double partials[][3] = {
        // frequency Hz, amplitude, decay seconds
        {487.0, 0.30, 0.9}, {739.0, 0.22, 0.8}, {1187.0, 0.25, 0.7}, {1583.0, 0.18, 0.6},
        {2267.0, 0.20, 0.55}, {3041.0, 0.14, 0.5}, {3911.0, 0.12, 0.45}, {5153.0, 0.10, 0.4},
        {6481.0, 0.08, 0.35}, {8237.0, 0.06, 0.3}};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        double bell = 0.0;
        for (const auto& p : partials) {
            // A slow beat on each partial, like a cymbal's wobble.
            const double wobble = 1.0 + 0.15 * std::sin(2.0 * PI * (3.0 + p[0] / 1000.0) * t);
            bell += p[1] * wobble * std::sin(2.0 * PI * p[0] * t) * std::exp(-t / p[2]);
        }
        const double hiss = shimmer(noise.next()) * (0.5 * std::exp(-t / 0.02) + 0.18 * std::exp(-t / 0.5));
        out[i] = attack(t, 0.0005) * (0.8 * bell + hiss);
    }
    return out;
}

std::vector<double> chime() {
    std::vector<double> out(static_cast<size_t>(0.8 * RATE));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double first = std::sin(2.0 * PI * 659.25 * t) * std::exp(-t / 0.25);
        const double second = t < 0.12 ? 0.0 : std::sin(2.0 * PI * 987.77 * (t - 0.12)) * std::exp(-(t - 0.12) / 0.3);
        out[i] = attack(t, 0.005) * 0.4 * (first + second);
    }
    return out;
}

// Scales to the given peak and ends with a short fade so the last item is silent.
std::vector<short> toPcm(std::vector<double> wave, double peak) {
    double largest = 0.0;
    for (double v : wave) largest = std::max(largest, std::fabs(v));
    const size_t fade = std::min<size_t>(wave.size(), RATE / 100);
    std::vector<short> items(wave.size());
    for (size_t i = 0; i < wave.size(); ++i) {
        const size_t left = wave.size() - 1 - i;
        const double end = left < fade ? static_cast<double>(left) / fade : 1.0;
        items[i] = static_cast<short>(std::lround(wave[i] / largest * peak * end * 32767.0));
    }
    return items;
}

bool write(const std::filesystem::path& path, const std::vector<short>& items, int format) {
    std::filesystem::create_directories(path.parent_path());
    SF_INFO info{};
    info.samplerate = RATE;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "sounds: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    const sf_count_t written = sf_write_short(file, items.data(), static_cast<sf_count_t>(items.size()));
    const int closed = sf_close(file);
    if (written != static_cast<sf_count_t>(items.size()) || closed != 0) {
        std::fprintf(stderr, "sounds: writing %s failed\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sounds <assets folder>\n");
        return 1;
    }
    const std::filesystem::path assets = argv[1];
    const int wav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    bool ok = write(assets / "audio" / "kick.wav", toPcm(kick(), 0.55), wav);
    ok = write(assets / "audio" / "snare.wav", toPcm(snare(), 0.45), wav) && ok;
    ok = write(assets / "audio" / "ride.wav", toPcm(ride(), 0.3), wav) && ok;
    ok = write(assets / "engine basics" / "SCENE.ogg", toPcm(chime(), 0.5), SF_FORMAT_OGG | SF_FORMAT_VORBIS) && ok;
    return ok ? 0 : 1;
}
