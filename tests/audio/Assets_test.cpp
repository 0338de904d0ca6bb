// The run-time sounds made by the build's generator: their format, their shape as drums,
// and their playback at the gains the drum notes use.
#include "engine/audio/OpenAL_SoundSimple.h"

#include "AudioTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <memory>

namespace {

using velk::test::readSound;
using velk::test::WavData;

// Builds the path of a file in the assets folder of the runtime directory the build names. A
// missing asset shows up as readSound's "cannot read" exception, not as a failed expectation.
std::string runtimeAsset(const std::string& name) { return std::string(VELK_RUNTIME_DIR) + "/assets/" + name; }

double rms(const std::vector<short>& items, double from, double to) {
    const size_t a = static_cast<size_t>(from * 44100), b = static_cast<size_t>(to * 44100);
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(items[i]) * items[i];
    return std::sqrt(sum / static_cast<double>(b - a));
}

// Sign changes per second: about twice the dominant frequency of a tone, high for noise.
double crossingsPerSecond(const std::vector<short>& items, double from, double to) {
    const size_t a = static_cast<size_t>(from * 44100), b = static_cast<size_t>(to * 44100);
    int count = 0;
    // A crossing counts when exactly one of two neighbours is negative, so zero counts as
    // positive. A 50 Hz square tone gives about 10 crossings in 0.1 s, which is 100 per second.
    for (size_t i = a + 1; i < b; ++i) count += (items[i - 1] < 0) != (items[i] < 0);
    return count / (to - from);
}

// Bounds one generated drum file must meet; name picks the file under audio/ and also names the
// test case.
struct DrumCase {
    const char* name;
    double minSeconds, maxSeconds;
    double minCrossings, maxCrossings;  // over the first 100 ms
    double tailRatio;                   // at most this share of the first 50 ms RMS left at 80 % of the length
};

class GeneratedDrum : public ::testing::TestWithParam<DrumCase> {};

// Checks that the sound is 16-bit PCM WAV, mono, 44100 Hz and within the length range, peaks
// between 8000 and 32000, starts near zero and ends on exactly 0, decays by tailRatio and has its
// crossing rate in range.
TEST_P(GeneratedDrum, IsAMonoHitThatStartsSoftlyAndDecays) {
    const DrumCase& c = GetParam();
    const WavData wav = readSound(runtimeAsset(std::string("audio/") + c.name + ".wav"));
    EXPECT_EQ(wav.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.sampleRate, 44100);
    const double seconds = wav.items.size() / 44100.0;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);

    int peak = 0;
    // Taking the absolute value as int keeps -32768 representable.
    for (short v : wav.items) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 8000) << "loud enough";
    EXPECT_LT(peak, 32000) << "not clipped";
    EXPECT_LT(std::abs(wav.items.front()), 2000) << "no click at the start";
    EXPECT_EQ(wav.items.back(), 0) << "ends in silence";

    const double start = rms(wav.items, 0.0, 0.05);
    // The tail window is the last fifth of the file, whatever its length.
    const double tail = rms(wav.items, seconds * 0.8, seconds);
    EXPECT_LT(tail, start * c.tailRatio);
    const double crossings = crossingsPerSecond(wav.items, 0.0, 0.1);
    EXPECT_GE(crossings, c.minCrossings);
    EXPECT_LE(crossings, c.maxCrossings);
}

// Crossing bounds map to frequencies at half their value: the kick's 80 to 400 per second is a
// tone of about 40 to 200 Hz, while the snare's 3000 and up needs 1500 Hz or noise.
INSTANTIATE_TEST_SUITE_P(
    Drums, GeneratedDrum,
    ::testing::Values(DrumCase{"kick", 0.3, 0.8, 80, 400, 0.1},          // a low tone
                      DrumCase{"snare", 0.2, 0.6, 3000, 30000, 0.1},     // mostly noise
                      DrumCase{"ride", 1.0, 2.5, 1500, 20000, 0.25}),    // high partials, rings long
    [](const auto& info) { return std::string(info.param.name); });

TEST(GeneratedKick, PitchFallsFromTheStrikeToTheBody) {
    const WavData wav = readSound(runtimeAsset("audio/kick.wav"));
    // Half the crossing rate estimates the pitch. The strike (5 to 30 ms) must sit above 90 Hz and
    // the body (150 to 400 ms) between 35 and 70 Hz, so the pitch has to fall.
    const double strike = crossingsPerSecond(wav.items, 0.005, 0.03) / 2.0;
    const double body = crossingsPerSecond(wav.items, 0.15, 0.4) / 2.0;
    EXPECT_GT(strike, 90.0);
    EXPECT_GT(body, 35.0);
    EXPECT_LT(body, 70.0);
}

TEST(GeneratedRide, RingsWhereTheSnareHasDiedAway) {
    const WavData ride = readSound(runtimeAsset("audio/ride.wav"));
    const WavData snare = readSound(runtimeAsset("audio/snare.wav"));
    // At 0.5 to 0.7 s the ride must still hold more than a tenth of its opening RMS, while the
    // snare drops below a tenth by 0.25 to 0.3 s.
    EXPECT_GT(rms(ride.items, 0.5, 0.7), 0.1 * rms(ride.items, 0.0, 0.05));
    EXPECT_LT(rms(snare.items, 0.25, 0.3), 0.1 * rms(snare.items, 0.0, 0.05));
}

// The substitute scene sound must decode as mono Ogg Vorbis at 44100 Hz and load through
// OpenAL_SoundSimple without writing to standard error. Its buffer must hold as many samples as
// libsndfile reads.
TEST(GeneratedSubstitute, IsAnOggVorbisSoundTheEngineLoads) {
    const std::string path = runtimeAsset("engine basics/SCENE.ogg");
    const WavData ogg = readSound(path);
    EXPECT_EQ(ogg.format, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    EXPECT_EQ(ogg.channels, 1);
    EXPECT_EQ(ogg.sampleRate, 44100);
    EXPECT_GT(rms(ogg.items, 0.0, 0.3), 1000.0);

    testing::internal::CaptureStderr();
    OpenAL_SoundSimple sound(path.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(sound.source->buffer->numSamples, static_cast<int>(ogg.items.size()));
    EXPECT_EQ(sound.source->buffer->format, AL_FORMAT_MONO16);
    // Closes the device the sound's construction opened, so later tests start with NodeOpenAL
    // uninitialised.
    NodeOpenAL::destroyOpenAL();
}

// The drum tracks set the gain on the drum's source and play it: the output is the
// sample scaled by exactly that gain.
TEST(GeneratedKick, HitsSoundAtTheirGain) {
    // Built first so that the sound's buffer and source are created on the loopback context.
    velk::test::LoopbackDevice device;
    const std::string path = runtimeAsset("audio/kick.wav");
    const WavData wav = readSound(path);
    OpenAL_SoundSimple kick(path.c_str());
    const int length = static_cast<int>(wav.items.size());
    for (float gain : {1.0f, 0.5f, 0.25f, 0.0f}) {
        // Pitch 1 and a sample rate equal to the device's make output item i come from sample item
        // i, which the exact equality below relies on.
        alSourcef(kick.source->sourceId, AL_PITCH, 1.0f);
        alSourcef(kick.source->sourceId, AL_GAIN, gain);
        kick.play(false);
        // The 1000 extra samples show that a non-looping play stops at the end of the sample.
        const auto out = device.render(length + 1000);
        double peak = 0.0;
        for (int i = 0; i < length; ++i) {
            // Equality is exact: at gain 0.5, an item of 20000 must render as exactly 10000.0.
            ASSERT_EQ(out[i], gain * wav.items[i]) << "gain " << gain << " item " << i;
            peak = std::max(peak, std::fabs(static_cast<double>(out[i])));
        }
        for (int i = length; i < length + 1000; ++i) ASSERT_EQ(out[i], 0.0f);
        // The sample's peak is taken to be above 15000. At gain 0 the bound is -1 and holds
        // trivially.
        EXPECT_GT(peak, gain * 15000.0 - 1.0);
    }
}

}  // namespace
