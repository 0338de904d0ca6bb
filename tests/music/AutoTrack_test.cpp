#include "game/music/AutoTrack.h"
#include "game/music/Note.h"

#include "engine/core/Step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Records every play as (frame number from 1, index of the child played).
class RecordingTrack : public AutoTrack {
public:
    RecordingTrack(float bpm, const std::vector<float>& lengths) : AutoTrack(bpm, 1.0f) {
        for (float l : lengths) children.push_back(new Note(l, 1.0f));
        generate();
    }
    void play(AutoMusic* child) override {
        for (unsigned i = 0; i < children.size(); ++i) {
            if (children[i] == child) plays.emplace_back(frame, i);
        }
        EXPECT_EQ(child, children[currentIndex]);
    }
    // Runs frames of the given durations.
    void run(const std::vector<double>& frameTimes) {
        Step step;
        for (double dt : frameTimes) {
            ++frame;
            step.deltaTime = dt;
            update(&step);
        }
    }
    int frame = 0;
    std::vector<std::pair<int, unsigned>> plays;
};

std::vector<double> repeated(double dt, int frames) { return std::vector<double>(frames, dt); }

struct ClockCase {
    const char* name;
    float bpm;
    std::vector<float> lengths;
    std::vector<double> frameTimes;
    std::vector<std::pair<int, unsigned>> plays;  // (frame, child)
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class TrackClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(TrackClock, PlaysEachChildOnTheFirstFrameStrictlyPastItsStart) {
    const ClockCase& c = GetParam();
    RecordingTrack track(c.bpm, c.lengths);
    track.run(c.frameTimes);
    EXPECT_EQ(track.plays, c.plays);
}

// Frame times are dyadic so the clock values are exact and equality cases are real.
INSTANTIATE_TEST_SUITE_P(
    Table, TrackClock,
    ::testing::Values(
        // 120 bpm, quarter notes, frames of 1/8 s: every change time is hit exactly
        // and waits one frame; child 0 only at the wrap.
        ClockCase{"quarters120", 120.0f, {0.25f, 0.25f, 0.25f, 0.25f}, repeated(0.125, 34),
                  {{5, 1}, {9, 2}, {13, 3}, {17, 0}, {21, 1}, {25, 2}, {29, 3}, {33, 0}}},
        // Frames of 3/8 s: changes between frames, one equal case at 1.5 s, a wrap at 2.25 s.
        ClockCase{"quarters120Coarse", 120.0f, {0.25f, 0.25f, 0.25f, 0.25f}, repeated(0.375, 9),
                  {{2, 1}, {3, 2}, {5, 3}, {6, 0}, {7, 1}, {9, 2}}},
        // Frames longer than a child: the index moves by one child per frame at most.
        ClockCase{"oneStepPerFrame", 120.0f, {0.25f, 0.25f, 0.25f, 0.25f}, repeated(1.0, 6),
                  {{1, 1}, {2, 2}, {3, 3}, {4, 0}, {5, 1}, {6, 2}}},
        // 30 bpm: 8 s per whole note.
        ClockCase{"halves30", 30.0f, {0.5f, 0.5f}, repeated(1.0, 17), {{5, 1}, {9, 0}, {13, 1}, {17, 0}}},
        // 240 bpm: 1 s per whole note.
        ClockCase{"unequal240", 240.0f, {0.25f, 0.75f}, repeated(0.125, 17), {{3, 1}, {9, 0}, {11, 1}, {17, 0}}},
        // One child: played once per pass at the wrap, never at time 0.
        ClockCase{"oneChild97_5", 97.5f, {1.0f}, repeated(0.5, 10), {{5, 0}, {10, 0}}},
        ClockCase{"oneChild120", 120.0f, {1.0f}, repeated(0.25, 24), {{9, 0}, {17, 0}}},
        // Empty track: nothing is played.
        ClockCase{"empty", 120.0f, {}, repeated(0.25, 20), {}}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

TEST(TrackClock, WrapReducesTheClockByOnePass) {
    RecordingTrack track(120.0f, {0.25f, 0.25f, 0.25f, 0.25f});
    track.run(repeated(0.125, 17));
    EXPECT_EQ(track.currentIndex, 0u);
    EXPECT_EQ(track.elapsedTime, 0.125f);
    EXPECT_EQ(track.nextChangeTime, 0.5f);
}

TEST(TrackClock, EmptyTrackClockStaysPut) {
    RecordingTrack track(120.0f, {});
    EXPECT_EQ(track.duration, 2.0f);
    track.run(repeated(0.3, 50));
    EXPECT_EQ(track.elapsedTime, 0.0f);
    EXPECT_EQ(track.nextChangeTime, 0.0f);
    EXPECT_EQ(track.currentIndex, 0u);
}

// The frame time is added in double precision and then rounded to float.
TEST(TrackClock, FrameTimeIsAddedInDoublePrecision) {
    RecordingTrack track(120.0f, {1.0f});
    track.elapsedTime = 1.0f;
    // Just above half an ulp of 1.0f: the double sum rounds up, while a float sum would
    // see exactly half an ulp and round to even (down).
    track.run({std::ldexp(1.0, -24) + std::ldexp(1.0, -50)});
    EXPECT_EQ(track.elapsedTime, std::nextafter(1.0f, 2.0f));
}

struct DurationCase {
    float bpm;
    unsigned beatValue;
    float duration;
};

// The seconds per whole note are (1 / (bpm / 60)) x beatValue in this order.
TEST(TrackTiming, DurationOfOneBarAtTheTempos) {
    const float at97_5 = (1.0f / 1.625f) * 4.0f;
    for (const DurationCase& c : {DurationCase{120.0f, 4, 2.0f}, DurationCase{30.0f, 4, 8.0f},
                                  DurationCase{240.0f, 4, 1.0f}, DurationCase{97.5f, 4, at97_5},
                                  DurationCase{120.0f, 8, 4.0f}}) {
        RecordingTrack track(c.bpm, {0.5f, 0.5f});
        track.beatValue = c.beatValue;
        track.generate();
        EXPECT_EQ(track.duration, c.duration) << c.bpm;
        EXPECT_EQ(track.nextChangeTime, c.duration * 0.5f) << c.bpm;
    }
}

// Only the current child is updated, once per frame.
TEST(TrackClock, UpdatesTheCurrentChildEveryFrame) {
    struct CountingNote : Note {
        CountingNote() : Note(0.25f, 1.0f) {}
        void update(Step*) override { ++updates; }
        int updates = 0;
    };
    RecordingTrack track(120.0f, {});
    std::vector<CountingNote*> notes;
    for (int i = 0; i < 4; ++i) {
        notes.push_back(new CountingNote);
        track.children.push_back(notes.back());
    }
    track.generate();
    track.run(repeated(0.125, 16));  // frame 5 steps to child 1, 9 to 2, 13 to 3
    EXPECT_EQ(notes[0]->updates, 4);
    EXPECT_EQ(notes[1]->updates, 4);
    EXPECT_EQ(notes[2]->updates, 4);
    EXPECT_EQ(notes[3]->updates, 4);
}

TEST(TrackChildren, ClearDeletesLastFirstAndEmptiesTheTrack) {
    struct DyingNote : Note {
        DyingNote(int id, std::vector<int>* deaths) : Note(0.25f, 1.0f), id(id), deaths(deaths) {}
        ~DyingNote() override { deaths->push_back(id); }
        int id;
        std::vector<int>* deaths;
    };
    std::vector<int> deaths;
    {
        AutoTrack track(120.0f, 1.0f);
        for (int id : {1, 2, 3}) track.children.push_back(new DyingNote(id, &deaths));
        track.clear();
        EXPECT_TRUE(track.children.empty());
        EXPECT_EQ(deaths, (std::vector<int>{3, 2, 1}));
        track.children.push_back(new DyingNote(4, &deaths));
    }
    EXPECT_EQ(deaths, (std::vector<int>{3, 2, 1, 4}));  // the destructor clears too
}

}  // namespace
