// drumbar: plays the bar of a seed through OpenAL Soft's wave backend and leaves the
// recording, for a listener. Depends on the music generator, the engine's sounds and
// the run-time drum samples.
//   drumbar <seed> [bars = 4] [bpm = 120] [out.wav = drumbar.wav] [assets folder = assets]
// The recording runs in real time (the wave backend writes as the device plays), so
// four bars at 120 bpm take eight seconds.
#include "engine/audio/NodeOpenAL.h"
#include "engine/audio/OpenAL_SoundSimple.h"
#include "engine/core/Step.h"
#include "game/music/AutoDrums.h"
#include "game/music/Random.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

bool parseUnsigned(const char* text, unsigned long max, unsigned long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoul(text, &end, 10);
    return *text >= '0' && *text <= '9' && *end == '\0' && errno == 0 && value <= max;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long seed = 0, bars = 4;
    float bpm = 120.0f;
    if (argc < 2 || argc > 6 || !parseUnsigned(argv[1], 4294967295ul, seed) ||
        (argc > 2 && (!parseUnsigned(argv[2], 1000, bars) || bars == 0)) ||
        (argc > 3 && !((bpm = std::strtof(argv[3], nullptr)) > 0.0f && bpm <= 1000.0f))) {
        std::fprintf(stderr, "usage: drumbar <seed 0..4294967295> [bars 1..1000] [bpm] [out.wav] [assets folder]\n");
        return 1;
    }
    const std::filesystem::path out = std::filesystem::absolute(argc > 4 ? argv[4] : "drumbar.wav");
    const std::filesystem::path assets = argc > 5 ? argv[5] : "assets";

    // A config of our own: mono 16-bit at 44100 Hz into the wave file.
    const std::filesystem::path conf = out.string() + ".alsoft.conf";
    {
        std::ofstream file(conf);
        file << "[general]\ndrivers = wave\nfrequency = 44100\nchannels = mono\nsample-type = int16\n"
                "period_size = 256\n[wave]\nfile = " << out.string() << "\n";
        if (!file) {
            std::fprintf(stderr, "drumbar: cannot write %s\n", conf.c_str());
            return 1;
        }
    }
    setenv("ALSOFT_CONF", conf.c_str(), 1);

    auto* snare = new OpenAL_SoundSimple((assets / "audio" / "snare.wav").c_str());
    auto* kick = new OpenAL_SoundSimple((assets / "audio" / "kick.wav").c_str());
    auto* ride = new OpenAL_SoundSimple((assets / "audio" / "ride.wav").c_str());
    if (!NodeOpenAL::initialised) {
        std::remove(conf.c_str());
        return 1;
    }
    auto* drums = new AutoDrums(snare, kick, ride);
    drums->bpm = bpm;
    seedRandom(static_cast<uint32_t>(seed));
    drums->generate();

    // Frames of 1/60 s on a fixed schedule, like the program's frame clock.
    Step step;
    step.deltaTime = 1.0 / 60.0;
    const auto frame = std::chrono::duration<double>(step.deltaTime);
    const int frames = static_cast<int>(bars * static_cast<double>(drums->duration) * 60.0) + 30;
    auto next = std::chrono::steady_clock::now();
    for (int k = 0; k < frames; ++k) {
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
        std::this_thread::sleep_until(next);
        drums->update(&step);
    }
    // Let the last hits ring out.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    delete drums;
    delete snare;
    delete kick;
    delete ride;
    NodeOpenAL::destroyOpenAL();  // writes the file's sizes
    std::remove(conf.c_str());
    std::printf("%s\n", out.c_str());
    return 0;
}
