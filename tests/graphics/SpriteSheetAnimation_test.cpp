// Sprite-sheet animations without a context: frame timing, looping and sheet grids.
#include "engine/core/Step.h"
#include "engine/graphics/SpriteSheetAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Three frames at 0.25 s each; elapsed time carries over between steps. In the first case
// 0.125+0.125 reaches frame 1, 0.25 reaches frame 2, then 0.625 is 2.5 frames: (2+2) mod 3 = 1
// with 0.125 left, and 0.125+0.25 passes one more frame to reach 2.
TEST(SpriteSheetAnimation, AdvancesByTheStepsTime) {
    struct Case {
        bool loop;
        std::vector<double> steps;
        std::vector<unsigned> frames;  // the current frame after each step
    } cases[] = {
        {true, {0.125, 0.125, 0.25, 0.625, 0.25}, {0, 1, 2, 1, 2}},  // 0.625 covers 2.5 frames
        {false, {0.25, 0.25, 0.25, 1.25, 0.125}, {1, 2, 2, 2, 2}},   // stays on the last
        {true, {0.0, 0.125, 0.0625, 0.0625}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // gridFrames(3, 1) gives one row of three frames, so frame indices run from 0 to 2 and
        // looping wraps 2 back to 0.
        SpriteSheetAnimation animation(nullptr, SpriteSheetAnimation::gridFrames(3, 1), 0.25f, c.loop);
        Step step;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            step.deltaTime = c.steps[i];
            animation.update(&step);
            EXPECT_EQ(animation.currentFrame, c.frames[i]) << "loop " << c.loop << " step " << i;
        }
    }
}

TEST(SpriteSheetAnimation, DurationsThatAreNotPositiveHoldTheFrameAndTinyOnesReturn) {
    // Zero, negative, NaN and minus-infinity durations must leave the frame where the test put it,
    // with or without looping, over three steps of 1/60 s.
    for (float secondsPerFrame : {0.f, -0.25f, std::nanf(""), -std::numeric_limits<float>::infinity()}) {
        for (bool loop : {true, false}) {
            SpriteSheetAnimation animation(nullptr, SpriteSheetAnimation::gridFrames(3, 1), secondsPerFrame, loop);
            animation.currentFrame = 1;
            Step step;
            step.deltaTime = 1.0 / 60.0;
            for (int i = 0; i < 3; ++i) animation.update(&step);
            EXPECT_EQ(animation.currentFrame, 1u) << secondsPerFrame << " loop " << loop;
        }
    }
    // 1.7e28 frames in one step: counted, not walked one by one.
    for (bool loop : {true, false}) {
        // At 1e-30 s per frame one 1/60 s step is about 1.7e28 frames; a looping animation must
        // still land on a valid index, one that does not loop stops on the last frame 2, and the
        // leftover time must be under one frame.
        SpriteSheetAnimation animation(nullptr, SpriteSheetAnimation::gridFrames(3, 1), 1e-30f, loop);
        Step step;
        step.deltaTime = 1.0 / 60.0;
        animation.update(&step);
        EXPECT_LT(animation.currentFrame, 3u);
        if (!loop) {
            EXPECT_EQ(animation.currentFrame, 2u);
        }
        EXPECT_GE(animation.elapsed, 0.0);
        EXPECT_LT(animation.elapsed, 1e-30);
    }
}

TEST(SpriteSheetAnimation, TimeThatCannotBeCountedHoldsTheFrameAndLaterStepsAdvance) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        float secondsPerFrame;
        double step;
    } table[] = {
        {0.25f, inf},
        {0.25f, -inf},
        {0.25f, std::nan("")},
        {0.25f, std::numeric_limits<double>::max()},  // the frames passed overflow
        {1e-10f, 1e300},                              // the frames passed overflow
    };
    for (const auto& row : table) {
        for (bool loop : {true, false}) {
            SpriteSheetAnimation animation(nullptr, SpriteSheetAnimation::gridFrames(3, 1), row.secondsPerFrame,
                                           loop);
            animation.currentFrame = 1;
            // Every step is a multiple of this same double, so two halves add up to exactly one
            // frame even for 1e-10f, which is not exactly 1e-10.
            const double frame = row.secondsPerFrame;
            Step step;
            // Half a frame gathered, the step that cannot be counted, then the other half
            // and one more frame.
            const double steps[] = {frame / 2, row.step, frame / 2, frame};
            // The half frame gathered before the bad step is kept: with the second half the frame
            // goes from 1 to 2, then one more frame wraps to 0 when looping or stays on 2.
            const unsigned expected[] = {1, 1, 2, loop ? 0u : 2u};
            for (int i = 0; i < 4; ++i) {
                step.deltaTime = steps[i];
                animation.update(&step);
                EXPECT_EQ(animation.currentFrame, expected[i])
                    << row.secondsPerFrame << " step " << row.step << " loop " << loop << " update " << i;
                EXPECT_TRUE(std::isfinite(animation.elapsed)) << row.secondsPerFrame << " step " << row.step;
            }
        }
    }
    // Gathered time that is not finite (set from outside) does not freeze the frame.
    for (double elapsed : {inf, std::nan("")}) {
        // An elapsed of infinity or NaN is thrown away: one 0.25 s step then advances exactly one
        // frame, from 0 to 1, and leaves elapsed at 0.
        SpriteSheetAnimation animation(nullptr, SpriteSheetAnimation::gridFrames(3, 1), 0.25f);
        animation.elapsed = elapsed;
        Step step;
        step.deltaTime = 0.25;
        animation.update(&step);
        EXPECT_EQ(animation.currentFrame, 1u) << elapsed;
        EXPECT_EQ(animation.elapsed, 0.0) << elapsed;
    }
}

TEST(SpriteSheetAnimation, GridFramesInReadingOrder) {
    // Two columns, two rows, capped at three frames: each cell is 0.5 by 0.5, read left to right
    // from the row at y 0.5 and then the row at y 0.
    const std::vector<velk::Rectangle> frames = SpriteSheetAnimation::gridFrames(2, 2, 3);
    const float expected[3][4] = {{0, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0.5f, 0.5f}};
    ASSERT_EQ(frames.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(frames[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(frames[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(frames[i].width, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(frames[i].height, expected[i][3]) << i;
    }
    // Without a cap every cell is used: 4 columns by 3 rows gives 12 frames.
    EXPECT_EQ(SpriteSheetAnimation::gridFrames(4, 3).size(), 12u);
}

}  // namespace
