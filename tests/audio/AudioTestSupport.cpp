/*
 * Implements the audio test helpers. LoopbackDevice opens an OpenAL Soft loopback device through
 * extension entry points, makes its context current and stores it in NodeOpenAL's static device,
 * context and initialised fields, so engine sound objects built afterwards play into it. render
 * then pulls mixed output on demand. writeWav and readSound wrap libsndfile, and indexSample
 * builds the sample whose items encode their index.
 */
#include "AudioTestSupport.h"

#include "engine/audio/NodeOpenAL.h"

#include <AL/alext.h>
#include <sndfile.h>

#include <stdexcept>

namespace velk::test {

namespace {
// Shared by every LoopbackDevice and set in the constructor, so render works only after one has
// been constructed.
LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
}

LoopbackDevice::LoopbackDevice() {
    // Both extension functions are looked up by name with no device; if either is absent, the
    // constructor throws instead of falling back.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback == nullptr || renderSamples == nullptr) throw std::runtime_error("no loopback extension");
    ALCdevice* device = openLoopback(nullptr);
    if (device == nullptr) throw std::runtime_error("no loopback device");
    // Mono float output at 44100 Hz in a zero-terminated attribute list; the rate matches the test
    // samples, so no resampling happens.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, 44100, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || !alcMakeContextCurrent(context)) throw std::runtime_error("no loopback context");
    // Filling NodeOpenAL's fields marks the device as already open, so the engine reuses it and
    // destroyOpenAL closes it.
    NodeOpenAL::device = device;
    NodeOpenAL::context = context;
    NodeOpenAL::initialised = true;
}

LoopbackDevice::~LoopbackDevice() { NodeOpenAL::destroyOpenAL(); }

std::vector<float> LoopbackDevice::render(int n) {
    std::vector<float> out(n);
    renderSamples(NodeOpenAL::device, out.data(), n);
    // The mixer's float output times 32768 gives 16-bit units: an item of 16384 at gain 1 mixes to
    // 0.5 and comes back as 16384.0.
    for (float& v : out) v *= 32768.0f;
    return out;
}

void writeWav(const std::string& path, const std::vector<short>& items, int channels, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) throw std::runtime_error("cannot write " + path);
    sf_write_short(file, items.data(), static_cast<sf_count_t>(items.size()));
    sf_close(file);
}

WavData readSound(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) throw std::runtime_error("cannot read " + path);
    WavData data;
    data.channels = info.channels;
    data.sampleRate = info.samplerate;
    data.format = info.format;
    // Item count is frames times channels for interleaved data: a stereo file of 1000 frames
    // yields 2000 items.
    data.items.resize(static_cast<size_t>(info.frames * info.channels));
    sf_read_short(file, data.items.data(), static_cast<sf_count_t>(data.items.size()));
    sf_close(file);
    return data;
}

// Values run from 1 to 32767 and are never 0, so a played item differs from silence. Index 32767
// wraps back to 1.
short encodeIndex(int i) { return static_cast<short>(i % 32767 + 1); }

std::vector<short> indexSample(int count) {
    std::vector<short> items(count);
    for (int i = 0; i < count; ++i) items[i] = encodeIndex(i);
    return items;
}

}  // namespace velk::test
