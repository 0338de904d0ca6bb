/*
 * Tests that updateStep turns the time since the last timestamp into a step at the configured 60
 * steps per second. Each case sets the previous timestamp, steps to a new time, and checks the
 * step's ratio, delta, direction and stored times.
 */
#include "engine/core/Config.h"
#include "engine/core/Step.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// previous is written to lastTimestamp before the call and now is passed to updateStep; ratio and
// delta are the expected deltaTimeCorrection and deltaTime.
struct StepCase {
    const char* name;
    double previous;
    double now;
    double ratio;
    double delta;
    bool reverse;
};

class UpdateStep : public ::testing::TestWithParam<StepCase> {
protected:
    velk::test::ScopedEngineState engineState;
};

// At 60 steps per second the target is 1/60 s, so an elapsed time of 1/60 s gives a ratio of 1,
// and deltaTime is that ratio times 1/60.
TEST_P(UpdateStep, RatioAndDeltaAtSixtyStepsPerSecond) {
    const StepCase& c = GetParam();
    velk::config.fps = 60.0;
    velk::lastTimestamp = c.previous;
    velk::updateStep(c.now);
    EXPECT_DOUBLE_EQ(velk::step.targetFrameDuration, 1.0 / 60.0);
    EXPECT_NEAR(velk::step.deltaTimeCorrection, c.ratio, 1e-9) << c.name;
    EXPECT_EQ(velk::deltaTimeCorrection, velk::step.deltaTimeCorrection) << c.name;
    EXPECT_NEAR(velk::step.deltaTime, c.delta, 1e-12) << c.name;
    EXPECT_EQ(velk::step.reverse, c.reverse) << c.name;
    EXPECT_EQ(velk::step.time, c.now);
    EXPECT_EQ(velk::step.lastTimeStamp, c.now);
    EXPECT_EQ(velk::lastTimestamp, c.now);
}

// A 0.5 s gap would be 30 targets, yet the expected ratio is 1. So is a 2 s gap from a timestamp
// of 0, so a late step is capped at one target. A gap of -1/60 s keeps its sign, giving a ratio of
// -1 with reverse set.
INSTANTIATE_TEST_SUITE_P(Table, UpdateStep, ::testing::Values(
    StepCase{"exactly one target", 10.0, 10.0 + 1.0 / 60.0, 1.0, 1.0 / 60.0, false},
    StepCase{"late frame is cut", 10.0, 10.5, 1.0, 1.0 / 60.0, false},
    StepCase{"half a target", 10.0, 10.0 + 0.5 / 60.0, 0.5, 0.5 / 60.0, false},
    StepCase{"clock went back", 10.0, 10.0 - 1.0 / 60.0, -1.0, -1.0 / 60.0, true},
    StepCase{"first step after start-up", 0.0, 2.0, 1.0, 1.0 / 60.0, false}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::to_string(info.index); });

TEST(UpdateStep, NotANumberDeltaCountsAsReverse) {
    velk::test::ScopedEngineState engineState;
    velk::config.fps = 60.0;
    velk::lastTimestamp = 0.0;
    // A NaN timestamp makes the elapsed time NaN, and the step is still expected to be marked
    // reverse.
    velk::updateStep(std::nan(""));
    EXPECT_TRUE(velk::step.reverse);
}

}  // namespace
