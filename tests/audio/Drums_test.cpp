// Generated bars played on the frame clock and rendered through the loopback device.
// The frame lasts 1/64 s, so every clock value and note start is exact in single
// precision: a note that starts at t seconds into the pass is played by the first frame
// whose clock is past t, frame 64 t + 1. The device renders as a real one mixes, in
// periods of 1024 samples (OpenAL Soft's default) that keep up with the frame clock, so a
// note sounds from the first period mixed after its frame. A source restarted while
// playing is smoothed from its old gain to the new one over one whole period: rendering
// in periods of this length shows a hit that starts at the wrong gain.
// Each run sounds one drum with a sample whose items encode their index (the other two
// drums play an empty buffer), so the output tells which item of which hit is heard.
#include "engine/audio/OpenAL_SoundSimple.h"
#include "engine/core/Step.h"
#include "game/music/AutoDrums.h"
#include "game/music/Random.h"

#include "AudioTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using velk::test::encodeIndex;

constexpr int FRAMES_PER_SECOND = 64;
constexpr int SAMPLE_ITEMS = 30000;
constexpr int PERIOD = 1024;

// First output sample of the audio rendered after frame k.
int frameSample(int k) { return static_cast<int>(static_cast<long long>(k) * 44100 / FRAMES_PER_SECOND); }

enum Drum { SNARE, KICK, RIDE };

struct Hit {
    int frame;     // the frame that plays the note
    float volume;
};

class DrumsFixture : public ::testing::Test {
protected:
    // Generates the bar of `seed`, plays `bars` passes with the index sample on `drum`
    // and returns the output.
    std::vector<float> play(unsigned seed, Drum drum, int bars) {
        velk::test::writeWav(dir.file("index.wav"), velk::test::indexSample(SAMPLE_ITEMS), 1);
        const std::string index = dir.file("index.wav");
        return play(seed, bars, {drum == SNARE ? index : "", drum == KICK ? index : "", drum == RIDE ? index : ""});
    }
    // The same with the given sample files (empty: an empty buffer).
    std::vector<float> play(unsigned seed, int bars, const std::vector<std::string>& files) {
        drums.reset();  // the drum tracks release the sounds they hold
        for (int d = 0; d < 3; ++d) {
            sounds[d] = std::make_unique<OpenAL_SoundSimple>(files[d].empty() ? nullptr : files[d].c_str());
        }
        drums = std::make_unique<AutoDrums>(sounds[SNARE].get(), sounds[KICK].get(), sounds[RIDE].get());
        drums->bpm = 120.0f;
        seedRandom(seed);
        testing::internal::CaptureStdout();
        drums->generate();
        testing::internal::GetCapturedStdout();

        Step step;
        step.deltaTime = 1.0 / FRAMES_PER_SECOND;
        const int frames = bars * 2 * FRAMES_PER_SECOND;
        std::vector<float> out;
        firstSampleOfFrame.assign(frames + 1, 0);
        for (int k = 1; k <= frames; ++k) {
            drums->update(&step);
            firstSampleOfFrame[k] = static_cast<int>(out.size());
            // Output index 0 is the first sample mixed after frame 1.
            while (static_cast<int>(out.size()) < frameSample(k + 1) - frameSample(1)) {
                auto period = device.render(PERIOD);
                out.insert(out.end(), period.begin(), period.end());
            }
        }
        return out;
    }

    // Each note's playing frame, pass by pass; the first note only from the second pass on.
    std::vector<Hit> predictedHits(const AutoTrack& track, int bars) const {
        std::vector<Hit> hits;
        for (int pass = 0; pass < bars; ++pass) {
            float start = 0.0f;
            for (size_t n = 0; n < track.children.size(); ++n) {
                const double seconds = pass * 2.0 + start * 2.0;
                const double frame = seconds * FRAMES_PER_SECOND + 1;
                EXPECT_EQ(frame, std::floor(frame)) << "a note start on a frame boundary";
                if (pass > 0 || n > 0) hits.push_back({static_cast<int>(frame), track.children[n]->volume});
                start += track.children[n]->length;
            }
        }
        return hits;
    }

    const AutoTrack& track(Drum drum) const {
        auto* beat = dynamic_cast<AutoBeat*>(drums->children.at(0));
        return drum == SNARE ? static_cast<const AutoTrack&>(*beat->snare)
                             : drum == KICK ? static_cast<const AutoTrack&>(*beat->kick) : *beat->ride;
    }

    // The first output sample mixed after frame k: where a note played by frame k starts.
    std::vector<int> firstSampleOfFrame;
    velk::test::TempDir dir;
    velk::test::LoopbackDevice device;
    std::unique_ptr<OpenAL_SoundSimple> sounds[3];
    std::unique_ptr<AutoDrums> drums;
};

std::string caseName(unsigned seed, Drum drum) {
    static const char* const names[] = {"snare", "kick", "ride"};
    return names[drum] + std::string("Seed") + std::to_string(seed);
}

class DrumsRendered : public DrumsFixture, public ::testing::WithParamInterface<std::tuple<unsigned, Drum>> {};

TEST_P(DrumsRendered, EveryNoteStartsOnItsFrameAtItsVolume) {
    const auto [seed, drum] = GetParam();
    const int bars = 3;
    const auto out = play(seed, drum, bars);
    const auto hits = predictedHits(track(drum), bars);
    ASSERT_FALSE(hits.empty());

    // Bar 1 up to the second note: the first note is not played, the drum is silent.
    const int first = firstSampleOfFrame[hits.front().frame];
    for (int i = 0; i < first; ++i) ASSERT_EQ(out[i], 0.0f) << "before the first played note, " << i;

    for (size_t h = 0; h < hits.size(); ++h) {
        const int from = firstSampleOfFrame[hits[h].frame];
        const int to = h + 1 < hits.size() ? firstSampleOfFrame[hits[h + 1].frame] : static_cast<int>(out.size());
        const float volume = hits[h].volume;
        ASSERT_TRUE(volume == 1.0f || volume == 0.5f || volume == 0.25f || volume == 0.0f) << volume;
        // From its very first item the drum's sample runs scaled by the note's volume
        // alone, whatever the previous hit's: no fade from the old gain. A rest (volume
        // 0) leaves the drum silent at once.
        for (int i = from; i < to; ++i) {
            const int item = i - from;
            const float expected = item < SAMPLE_ITEMS ? volume * encodeIndex(item) : 0.0f;
            ASSERT_EQ(out[i], expected) << "hit " << h << " (volume " << volume << ") at output " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DrumsRendered,
                         ::testing::Combine(::testing::Values(0u, 1u, 42u, 7u, 4294967295u),
                                            ::testing::Values(SNARE, KICK, RIDE)),
                         [](const auto& info) { return caseName(std::get<0>(info.param), std::get<1>(info.param)); });

// The kick of seed 0 at 120 bpm, heard: onsets at the Part's times, the one at 0 s only from bar 2.
TEST_F(DrumsFixture, KickOfSeedZeroIsHeardAtItsTimes) {
    const auto out = play(0, KICK, 2);
    std::vector<double> onsets;  // seconds of bar time at which a hit's first item appears
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        for (float volume : {1.0f, 0.5f}) {
            // Two items in a row identify the start of a hit of this volume.
            if (out[i] == volume * encodeIndex(0) && out[i + 1] == volume * encodeIndex(1)) {
                // Frame 1's audio is output 0.
                onsets.push_back((static_cast<double>(i) + frameSample(1)) / 44100.0);
            }
        }
    }
    const std::vector<double> bar = {0.125, 0.5, 1.0, 1.125, 1.5, 1.625};
    std::vector<double> expected(bar);
    for (double t : {0.0, 0.125, 0.5, 1.0, 1.125, 1.5, 1.625}) expected.push_back(2.0 + t);
    ASSERT_EQ(onsets.size(), expected.size());
    for (size_t i = 0; i < onsets.size(); ++i) {
        // Played by the first frame past the start and mixed from the next period on:
        // within one frame and one period after it.
        EXPECT_GT(onsets[i], expected[i]) << i;
        EXPECT_LE(onsets[i], expected[i] + 1.0 / FRAMES_PER_SECOND + PERIOD / 44100.0 + 1e-6) << i;
    }
}

// The run-time drums sounding together stay below full scale, so nothing clips.
TEST_F(DrumsFixture, RunTimeDrumsTogetherDoNotClip) {
    const std::string audio = std::string(VELK_RUNTIME_DIR) + "/assets/audio/";
    for (unsigned seed : {0u, 1u, 42u, 7u, 99u}) {
        const auto out = play(seed, 2, {audio + "snare.wav", audio + "kick.wav", audio + "ride.wav"});
        float peak = 0.0f;
        for (float v : out) peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, 32000.0f) << "seed " << seed;
        EXPECT_GT(peak, 10000.0f) << "seed " << seed;
    }
}

}  // namespace
