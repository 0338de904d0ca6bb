#include "game/music/AutoDrums.h"
#include "game/music/Random.h"

#include "engine/core/Step.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Reseeds, generates a bar and returns what it printed.
std::string generatePrinted(AutoDrums& drums, uint32_t seed, float bpm) {
    seedRandom(seed);
    drums.bpm = bpm;
    testing::internal::CaptureStdout();
    drums.generate();
    return testing::internal::GetCapturedStdout();
}

AutoBeat* beatOf(const AutoDrums& drums) {
    EXPECT_EQ(drums.children.size(), 1u);
    return dynamic_cast<AutoBeat*>(drums.children.at(0));
}

struct BarCase {
    uint32_t seed;
    std::string snare, kick, ride;
};

void PrintTo(const BarCase& c, std::ostream* os) { *os << "seed " << c.seed; }

class DrumBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(DrumBar, PrintsTheWholeBlockAt120Bpm) {
    const BarCase& c = GetParam();
    AutoDrums drums(nullptr, nullptr, nullptr);
    EXPECT_EQ(generatePrinted(drums, c.seed, 120.0f),
              "Beat: 120bpm, 4/4\nSnare:\t" + c.snare + "\nKick:\t" + c.kick + "\nRide:\t" + c.ride + "\n");
    EXPECT_EQ(drums.duration, 2.0f);
    EXPECT_EQ(drums.elapsedTime, 0.0f);
}

// The same pictures at another tempo; only the duration changes.
TEST_P(DrumBar, AnotherTempoChangesOnlyTheTempoLineAndTheDuration) {
    const BarCase& c = GetParam();
    AutoDrums drums(nullptr, nullptr, nullptr);
    const std::string pictures = "Snare:\t" + c.snare + "\nKick:\t" + c.kick + "\nRide:\t" + c.ride + "\n";
    EXPECT_EQ(generatePrinted(drums, c.seed, 90.0f), "Beat: 90bpm, 4/4\n" + pictures);
    EXPECT_EQ(drums.duration, 8.0f / 3.0f);
    EXPECT_EQ(beatOf(drums)->kick->duration, 8.0f / 3.0f);
    EXPECT_EQ(generatePrinted(drums, c.seed, 97.5f), "Beat: 97.5bpm, 4/4\n" + pictures);
    EXPECT_EQ(generatePrinted(drums, c.seed, 240.0f), "Beat: 240bpm, 4/4\n" + pictures);
    EXPECT_EQ(drums.duration, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, DrumBar,
    ::testing::Values(
        BarCase{0, "0---------------X---------------x---------------X---------------",
                "x---X-----------x---------------x---X-----------x---X-----------",
                "x-------*-------x-------*-------x---------------x-------*-------"},
        BarCase{1, "x---------------X---------------x---------------X---------------",
                "x---X-----------x---X-----------x---X-----------x---------------",
                "x---------------x---------------x---------------x---------------"},
        BarCase{42, "0---------------X---x---------------------------X---------------",
                "x---------------x-------X-------x---X-----------x---X-----------",
                "x---x---x---x---x-*-x-*-x---x---x-*-x-*-x-*-x---x---x-*-x---x-*-"},
        // Only the low 30 bits of a seed count: 2^30 - 1, 2^31 - 1 and 2^32 - 1 are one
        // bar (the first seeding step's seed + 2 wraps for the last), 2^31 is seed 0's bar.
        BarCase{1073741823u, "0---------------X---x-----------x---------------X---------------",
                "x---X-----------x---X-----------x-------X-------x-------X-------",
                "x---x---x-*-x-*-x---x---x---x---x-*-x-*-x---x---x---x---x-*-x---"},
        BarCase{2147483647u, "0---------------X---x-----------x---------------X---------------",
                "x---X-----------x---X-----------x-------X-------x-------X-------",
                "x---x---x-*-x-*-x---x---x---x---x-*-x-*-x---x---x---x---x-*-x---"},
        BarCase{4294967295u, "0---------------X---x-----------x---------------X---------------",
                "x---X-----------x---X-----------x-------X-------x-------X-------",
                "x---x---x-*-x-*-x---x---x---x---x-*-x-*-x---x---x---x---x-*-x---"},
        BarCase{2147483648u, "0---------------X---------------x---------------X---------------",
                "x---X-----------x---------------x---X-----------x---X-----------",
                "x-------*-------x-------*-------x---------------x-------*-------"},
        // Further seeds; in seed 2000 the snare accent of beat 2 is held over beat 3.
        BarCase{2000u, "x---------------X-------------------------------X-------x-------",
                "x-------X-------x---------------x---------------x---------------",
                "x---------------x---------------x---------------x---------------"},
        BarCase{123456789u, "0---------------X---------------x---------------X---------------",
                "x---------------x---------------x-------X-------x---------------",
                "x---x-*-x---x-*-x---x---x---x---x---x---x-*-x---x---x---x-*-x-*-"},
        BarCase{3141592653u, "x---------------X-------------------------------X---------------",
                "x-------X-------x-------X-------x---X-----------x---------------",
                "x---------------x---------------x---------------x---------------"}));

// Sums the note lengths of a track in playing order.
float totalLength(const AutoTrack* track) {
    float total = 0.0f;
    for (const AutoMusic* note : track->children) total += note->length;
    return total;
}

// The subdivision (1, 2 or 4) whose sub-beats a ride picture is made of, or 0.
int rideSubdivision(const std::string& ride) {
    for (int d : {1, 2, 4}) {
        const size_t width = 16 / d;
        const std::string whole = "x" + std::string(width - 1, '-');
        const std::string split = "x" + std::string(width / 2 - 1, '-') + "*" + std::string(width / 2 - 1, '-');
        bool fits = ride.size() == 64;
        for (size_t at = 0; fits && at < ride.size(); at += width) {
            const std::string part = ride.substr(at, width);
            fits = part == whole || part == split;
        }
        if (fits) return d;
    }
    return 0;
}

// Over many seeds: every 4/4 picture is 64 characters of whole notes, the snare
// accents the starts of beats 2 and 4, the kick starts every beat with "x", the ride
// keeps one subdivision, and a bar takes 17 to 33 draws.
TEST(DrumBarSweep, PicturesKeepTheirShapeForEverySeed) {
    AutoDrums drums(nullptr, nullptr, nullptr);
    std::set<std::string> distinctSnares;
    std::set<int> subdivisions;
    const std::vector<uint32_t> seeds = [] {
        std::vector<uint32_t> s;
        for (uint32_t i = 0; i < 300; ++i) s.push_back(i * 2654435761u);
        return s;
    }();
    for (uint32_t seed : seeds) {
        const std::string printed = generatePrinted(drums, seed, 120.0f);
        const AutoBeat* beat = beatOf(drums);
        const std::string snare = beat->snare->toString();
        const std::string kick = beat->kick->toString();
        const std::string ride = beat->ride->toString();
        ASSERT_EQ(printed, "Beat: 120bpm, 4/4\nSnare:\t" + snare + "\nKick:\t" + kick + "\nRide:\t" + ride + "\n");
        for (const AutoRiff* riff : {static_cast<const AutoRiff*>(beat->snare), static_cast<const AutoRiff*>(beat->kick),
                                     static_cast<const AutoRiff*>(beat->ride)}) {
            ASSERT_EQ(riff->toString().size(), 64u) << "seed " << seed << ": " << riff->toString();
            ASSERT_EQ(totalLength(riff), 1.0f) << "seed " << seed;
            ASSERT_EQ(riff->toString().find_first_not_of("Xx*0-"), std::string::npos);
        }
        ASSERT_EQ(snare[16], 'X') << "seed " << seed << ": " << snare;
        ASSERT_EQ(snare[48], 'X') << "seed " << seed << ": " << snare;
        ASSERT_TRUE(snare[0] == 'x' || snare[0] == '0') << snare;
        for (int b = 0; b < 4; ++b) ASSERT_EQ(kick[16 * b], 'x') << "seed " << seed << ": " << kick;
        ASSERT_EQ(kick.find('*'), std::string::npos);
        // The ride keeps one subdivision d for the bar: 4d sub-beats, each whole or split.
        const int d = rideSubdivision(ride);
        ASSERT_NE(d, 0) << "seed " << seed << ": " << ride;
        const size_t rideNotes = beat->ride->children.size();
        ASSERT_GE(rideNotes, 4u * d);
        ASSERT_LE(rideNotes, 8u * d);
        subdivisions.insert(d);
        distinctSnares.insert(snare);

        // Count the draws the bar took: the next draw is draw n + 1 of the seed.
        const int32_t next = ran_arr_cycle();
        seedRandom(seed);
        int used = 0;
        while (used < 40 && ran_arr_cycle() != next) ++used;
        ASSERT_GE(used, 17) << "seed " << seed;
        ASSERT_LE(used, 33) << "seed " << seed;
    }
    EXPECT_GT(distinctSnares.size(), 20u);  // the seeds do give different bars
    EXPECT_EQ(subdivisions, (std::set<int>{1, 2, 4}));
}

TEST(DrumBarSweep, SameSeedSameBarWhateverCameBefore) {
    AutoDrums drums(nullptr, nullptr, nullptr);
    const std::string first = generatePrinted(drums, 5, 120.0f);
    generatePrinted(drums, 77, 120.0f);
    ran_arr_cycle();
    EXPECT_EQ(generatePrinted(drums, 5, 120.0f), first);
    // Only the low 30 bits of a seed count.
    EXPECT_EQ(generatePrinted(drums, 5u + (1u << 30), 120.0f), first);
}

// The bar's clocks: the drums' one-bar loop wraps with the bar and the beat's three
// tracks advance on the same frames.
TEST(DrumBarClock, TracksRunInStepWithTheBar) {
    AutoDrums drums(nullptr, nullptr, nullptr);
    generatePrinted(drums, 42, 120.0f);
    AutoBeat* beat = beatOf(drums);
    Step step;
    step.deltaTime = 1.0 / 64.0;
    for (int frame = 1; frame <= 129; ++frame) {
        drums.update(&step);
        for (const AutoTrack* track : {static_cast<AutoTrack*>(beat->snare), static_cast<AutoTrack*>(beat->kick),
                                       static_cast<AutoTrack*>(beat->ride)}) {
            ASSERT_EQ(track->elapsedTime, drums.elapsedTime) << "frame " << frame;
        }
    }
    EXPECT_EQ(drums.elapsedTime, 1.0f / 64.0f);  // wrapped once, at frame 129
    EXPECT_EQ(beat->kick->currentIndex, 0u);
    EXPECT_EQ(beatOf(drums), beat);  // the loop keeps its beat
}

// The drum machine hangs in a scene graph: the graph's update drives it and the
// graph's destruction deletes it with its bar.
TEST(DrumBarClock, SceneGraphDrivesAndOwnsTheDrums) {
    struct WatchedDrums : AutoDrums {
        explicit WatchedDrums(bool* deleted) : AutoDrums(nullptr, nullptr, nullptr), deleted(deleted) {}
        ~WatchedDrums() override { *deleted = true; }
        bool* deleted;
    };
    bool deleted = false;
    auto* drums = new WatchedDrums(&deleted);
    generatePrinted(*drums, 0, 120.0f);
    {
        Transform root;
        root.addChild(drums, false);
        EXPECT_EQ(drums->firstParent(), &root);
        Step step;
        step.deltaTime = 0.25;
        for (int i = 0; i < 9; ++i) root.update(&step);
        EXPECT_EQ(drums->elapsedTime, 0.25f);  // 2.25 s, wrapped once
        EXPECT_EQ(beatOf(*drums)->snare->elapsedTime, 0.25f);
    }
    EXPECT_TRUE(deleted);
}

}  // namespace
