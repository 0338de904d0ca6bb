// AudioTestSupport.h: deterministic sound rendering for the audio tests.
// LoopbackDevice installs an OpenAL Soft loopback device (mono, float, 44100 Hz) as the
// engine's sound device, so every sound object plays into buffers the test renders itself;
// a source played between two renders starts exactly at the next render's first sample.
// Also small WAV writers and readers on libsndfile.
#pragma once

#include <AL/alc.h>

#include <string>
#include <vector>

namespace velk::test {

class LoopbackDevice {
public:
    LoopbackDevice();
    // Closes the device through the engine's own teardown.
    ~LoopbackDevice();
    LoopbackDevice(const LoopbackDevice&) = delete;
    LoopbackDevice& operator=(const LoopbackDevice&) = delete;

    // The next n output samples, scaled to 16-bit units (1.0 is one 16-bit step).
    std::vector<float> render(int n);
};

// Writes 16-bit PCM WAV with interleaved items.
void writeWav(const std::string& path, const std::vector<short>& items, int channels, int rate = 44100);

struct WavData {
    int channels = 0;
    int sampleRate = 0;
    int format = 0;  // libsndfile's format word
    std::vector<short> items;
};
// Reads a whole sound file; throws when it cannot be opened.
WavData readSound(const std::string& path);

// A mono test sample whose item i holds encode(i): (i mod 32767) + 1, never 0.
short encodeIndex(int i);
std::vector<short> indexSample(int count);

}  // namespace velk::test
