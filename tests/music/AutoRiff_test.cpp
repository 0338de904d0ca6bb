#include "game/music/AutoDrums.h"
#include "game/music/Note.h"
#include "game/music/Random.h"

#include "engine/audio/OpenAL_SoundSimple.h"
#include "engine/core/Step.h"

#include <gtest/gtest.h>

#include <AL/al.h>

#include <string>
#include <utility>
#include <vector>

// Tests run with a null OpenAL device: the source's settings are read back from OpenAL.
namespace {

struct Hit {
    int frame;
    float gain;
    float pitch;
};

// An empty sound that records every play with the gain and pitch its source has then.
class RecordingSound : public OpenAL_SoundSimple {
public:
    RecordingSound() : NodeResource(false), OpenAL_SoundSimple(nullptr) {}
    void play(bool loop) override {
        EXPECT_FALSE(loop);
        Hit hit{*frame, -1.0f, -1.0f};
        alGetSourcef(source->sourceId, AL_GAIN, &hit.gain);
        alGetSourcef(source->sourceId, AL_PITCH, &hit.pitch);
        hits.push_back(hit);
        OpenAL_SoundSimple::play(loop);
    }
    const int* frame = nullptr;
    std::vector<Hit> hits;
};

// Closes the device once every sound of the test is gone, as the engine's shutdown does.
class CloseSoundDevice : public ::testing::Environment {
public:
    void TearDown() override { NodeOpenAL::destroyOpenAL(); }
};
const auto* const closeSoundDevice = ::testing::AddGlobalTestEnvironment(new CloseSoundDevice);

class DrumSounds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(NodeOpenAL::initialised) << "the tests' null OpenAL device did not open";
        for (RecordingSound* s : {&snare, &kick, &ride}) s->frame = &frame;
    }
    void run(AutoTrack& track, int frames, double dt) {
        Step step;
        step.deltaTime = dt;
        for (int i = 0; i < frames; ++i) {
            ++frame;
            track.update(&step);
        }
    }
    RecordingSound snare, kick, ride;
    int frame = 0;
};

// Seed 0 at 120 bpm: kick x---X-----------x---------------x---X-----------x---X-----------
// starts its notes at 0, 0.125, 0.5, 1.0, 1.125, 1.5 and 1.625 s. Frames of 1/64 s
// land exactly on every start, so each note sounds one frame after it (strictly past);
// the note at 0 sounds only when the bar wraps.
TEST_F(DrumSounds, KickOfSeed0SoundsOnTheFramesItsNotesPredict) {
    AutoDrums drums(&snare, &kick, &ride);
    seedRandom(0);
    drums.bpm = 120.0f;
    testing::internal::CaptureStdout();
    drums.generate();
    testing::internal::GetCapturedStdout();
    run(drums, 2 * 128 + 20, 1.0 / 64.0);

    const std::vector<double> onsets = {0.0, 0.125, 0.5, 1.0, 1.125, 1.5, 1.625};
    const std::vector<float> gains = {0.5f, 1.0f, 0.5f, 0.5f, 1.0f, 0.5f, 1.0f};  // x X x x X x X
    std::vector<int> expectedFrames;
    std::vector<float> expectedGains;
    for (int bar = 0; bar < 3; ++bar) {
        for (size_t i = 0; i < onsets.size(); ++i) {
            if (bar == 0 && i == 0) continue;
            const int f = static_cast<int>((onsets[i] + 2.0 * bar) * 64.0) + 1;
            if (f > frame) continue;
            expectedFrames.push_back(f);
            expectedGains.push_back(gains[i]);
        }
    }
    std::vector<int> frames;
    std::vector<float> hitGains;
    for (const Hit& h : kick.hits) {
        frames.push_back(h.frame);
        hitGains.push_back(h.gain);
        EXPECT_EQ(h.pitch, 1.0f);
    }
    EXPECT_EQ(frames, expectedFrames);
    EXPECT_EQ(hitGains, expectedGains);

    // The snare's first note, a rest, is played at gain 0 when the bar wraps.
    ASSERT_FALSE(snare.hits.empty());
    EXPECT_EQ(snare.hits.front().frame, 33);  // its accent on beat 2, at 0.5 s
    EXPECT_EQ(snare.hits.front().gain, 1.0f);
    bool restAtWrap = false;
    for (const Hit& h : snare.hits) restAtWrap |= h.frame == 129 && h.gain == 0.0f;
    EXPECT_TRUE(restAtWrap);
    // The ride's quiet "*" notes sound at a quarter of the sample's gain.
    bool quarterGain = false;
    for (const Hit& h : ride.hits) quarterGain |= h.gain == 0.25f;
    EXPECT_TRUE(quarterGain);
}

// Seed 7 at 100 bpm with frames of 1/50 s: a beat is 30 frames, so every note starts
// on a frame boundary and only the clock's single-precision arithmetic decides whether
// that frame is already past it. Adding the frame time in float, or keeping the clock
// in double precision, moves some of these hits by one frame. One bar and its wrap.
TEST_F(DrumSounds, HitFramesFollowTheSinglePrecisionClock) {
    using Hits = std::vector<std::pair<int, float>>;
    AutoDrums drums(&snare, &kick, &ride);
    seedRandom(7);
    drums.bpm = 100.0f;
    testing::internal::CaptureStdout();
    drums.generate();
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(printed,
              "Beat: 100bpm, 4/4\n"
              "Snare:\tx---------------X-------x-------x---------------X---------------\n"
              "Kick:\tx-------X-------x---------------x-------X-------x---X-----------\n"
              "Ride:\tx---x-*-x-*-x-*-x-*-x-*-x-*-x---x-*-x-*-x-*-x---x-*-x-*-x-*-x-*-\n");
    run(drums, 121, 1.0 / 50.0);

    const auto hitsOf = [](const RecordingSound& sound) {
        Hits hits;
        for (const Hit& h : sound.hits) hits.emplace_back(h.frame, h.gain);
        return hits;
    };
    EXPECT_EQ(hitsOf(snare), (Hits{{31, 1.0f}, {46, 0.5f}, {61, 0.5f}, {91, 1.0f}, {121, 0.5f}}));
    EXPECT_EQ(hitsOf(kick),
              (Hits{{16, 1.0f}, {31, 0.5f}, {61, 0.5f}, {76, 1.0f}, {91, 0.5f}, {98, 1.0f}, {121, 0.5f}}));
    EXPECT_EQ(hitsOf(ride),
              (Hits{{8, 0.5f},   {12, 0.25f}, {16, 0.5f},  {19, 0.25f}, {23, 0.5f},  {27, 0.25f},
                    {30, 0.5f},  {34, 0.25f}, {38, 0.5f},  {42, 0.25f}, {46, 0.5f},  {49, 0.25f},
                    {53, 0.5f},  {61, 0.5f},  {64, 0.25f}, {68, 0.5f},  {72, 0.25f}, {76, 0.5f},
                    {79, 0.25f}, {83, 0.5f},  {91, 0.5f},  {94, 0.25f}, {98, 0.5f},  {102, 0.25f},
                    {106, 0.5f}, {109, 0.25f}, {113, 0.5f}, {117, 0.25f}, {121, 0.5f}}));
}

TEST_F(DrumSounds, EachRiffHoldsOneReferenceToItsSoundForItsLifetime) {
    {
        AutoDrums drums(&snare, &kick, &ride);
        EXPECT_EQ(kick.referenceCount, 0);  // the drums themselves hold none
        testing::internal::CaptureStdout();
        drums.generate();
        EXPECT_EQ(snare.referenceCount, 1);
        EXPECT_EQ(kick.referenceCount, 1);
        EXPECT_EQ(ride.referenceCount, 1);
        drums.generate();  // the old beat releases its sounds
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(kick.referenceCount, 1);
    }
    EXPECT_EQ(snare.referenceCount, 0);
    EXPECT_EQ(kick.referenceCount, 0);
    EXPECT_EQ(ride.referenceCount, 0);
}

// The melodic riff (not used by the drums): fills its length exactly with draws of
// length, degree and volume.
TEST_F(DrumSounds, MelodicRiffFillsItsTrackAndPlaysItsDegrees) {
    AutoRiff riff(&kick);
    for (uint32_t seed = 0; seed < 50; ++seed) {
        seedRandom(seed);
        riff.generate();
        float total = 0.0f;
        for (const AutoMusic* note : riff.children) {
            EXPECT_GE(note->pitch, -8);
            EXPECT_LE(note->pitch, 8);
            EXPECT_TRUE(note->volume == 0.0f || note->volume == 1.0f);
            total += note->length;
        }
        EXPECT_EQ(total, 1.0f) << "seed " << seed;
        // Three draws per note.
        const int32_t next = ran_arr_cycle();
        seedRandom(seed);
        for (size_t i = 0; i < 3 * riff.children.size(); ++i) ran_arr_cycle();
        EXPECT_EQ(ran_arr_cycle(), next);
    }
    // Degree 7 is an octave up in every scale; the riff's own pitch adds semitones.
    Note octave(0.25f, 1.0f, 7);
    riff.play(&octave);
    EXPECT_FLOAT_EQ(kick.hits.back().pitch, 2.0f);
    riff.pitch = -12;
    riff.play(&octave);
    EXPECT_EQ(kick.hits.back().pitch, 1.0f);
    riff.pitch = 0;
    Note below(0.25f, 1.0f, -7);
    riff.play(&below);
    EXPECT_FLOAT_EQ(kick.hits.back().pitch, 0.5f);
}

}  // namespace
