// Simple sounds rendered through the loopback device and compared with their sample.
#include "engine/audio/OpenAL_SoundSimple.h"
#include "engine/core/Step.h"
#include "engine/core/Transform.h"

#include "AudioTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using velk::test::LoopbackDevice;

// Each test gets a fresh temporary folder, loopback device and sound opened from a 1000-item WAV
// written into that folder, so no state passes from one test to the next.
class SimpleSound : public ::testing::Test {
protected:
    void SetUp() override {
        sample = velk::test::indexSample(1000);
        velk::test::writeWav(dir.file("ramp.wav"), sample, 1);
        sound = std::make_unique<OpenAL_SoundSimple>(dir.file("ramp.wav").c_str());
    }
    // Output[from, from + n) holds the sample's items [first, first + n).
    void expectSample(const std::vector<float>& out, int from, int first, int n) {
        for (int i = 0; i < n; ++i) {
            // ASSERT inside a helper returns only from the helper, so the first mismatched item
            // ends the comparison and the test goes on to its later checks.
            ASSERT_EQ(out[from + i], sample[first + i]) << "output " << from + i;
        }
    }
    static void expectSilence(const std::vector<float>& out, int from, int to) {
        for (int i = from; i < to; ++i) ASSERT_EQ(out[i], 0.0f) << "output " << i;
    }

    velk::test::TempDir dir;
    LoopbackDevice device;
    std::vector<short> sample;
    // Members are destroyed in reverse order, so the sound goes before the loopback device and
    // before the folder holding its file.
    std::unique_ptr<OpenAL_SoundSimple> sound;
    Step step;
};

TEST_F(SimpleSound, PlaysOnceAndReportsPlayedOut) {
    sound->play(false);
    EXPECT_EQ(sound->source->state, AL_PLAYING);
    EXPECT_EQ(sound->getCurrentSample(), 0);
    // The 1500 rendered items are the 1000 of one pass followed by 500 of silence, as the sound
    // does not loop.
    auto out = device.render(1500);
    expectSample(out, 0, 0, 1000);
    expectSilence(out, 1000, 1500);
    // The cache still says playing until an update reads the stopped state.
    EXPECT_EQ(sound->source->state, AL_PLAYING);
    sound->update(&step);
    EXPECT_EQ(sound->source->state, AL_STOPPED);
    EXPECT_EQ(sound->currentSample, -1);
    EXPECT_EQ(sound->getCurrentSample(), -1);
}

TEST_F(SimpleSound, SecondPlayRestartsFromTheStart) {
    sound->play(false);
    auto first = device.render(300);
    expectSample(first, 0, 0, 300);
    // Playing again at item 300 starts over from item 0 rather than continuing from where playback
    // stood.
    sound->play(false);
    auto second = device.render(1200);
    expectSample(second, 0, 0, 1000);
    expectSilence(second, 1000, 1200);
}

TEST_F(SimpleSound, LoopingPlaysTheWholeSampleAgainAndAgain) {
    sound->play(true);
    EXPECT_TRUE(sound->source->looping);
    // 3500 items are three whole passes and half of a fourth, so the update below reads an offset
    // of 3500 mod 1000 = 500.
    auto out = device.render(3500);
    for (int pass = 0; pass < 3; ++pass) expectSample(out, pass * 1000, 0, 1000);
    expectSample(out, 3000, 0, 500);
    sound->update(&step);
    EXPECT_EQ(sound->source->state, AL_PLAYING);
    EXPECT_EQ(sound->currentSample, 500);
}

TEST_F(SimpleSound, PauseKeepsTheOffsetAndStopForgetsIt) {
    sound->play(true);
    device.render(400);
    sound->pause();
    // Pausing also drops the looping flag, while the offset of 400 rendered items is kept through
    // the silent frames and the update that follow.
    EXPECT_FALSE(sound->source->looping);
    EXPECT_EQ(sound->source->state, AL_PAUSED);
    EXPECT_EQ(sound->getCurrentSample(), 400);
    expectSilence(device.render(200), 0, 200);
    sound->update(&step);
    EXPECT_EQ(sound->currentSample, 400);
    sound->stop();
    EXPECT_EQ(sound->source->state, AL_STOPPED);
    EXPECT_EQ(sound->getCurrentSample(), -1);
    expectSilence(device.render(200), 0, 200);
}

TEST_F(SimpleSound, DeletedWhilePlayingGoesOnToItsEnd) {
    OpenAL_Source* source = sound->source;
    sound->play(false);
    device.render(100);
    // Dropping the owner while playing leaves the source sounding from item 100, so the next 1000
    // rendered items are items 100 to 999 and then 100 of silence.
    sound.reset();
    EXPECT_EQ(source->referenceCount, -1);  // released, never deleted
    auto out = device.render(1000);
    expectSample(out, 0, 100, 900);
    expectSilence(out, 900, 1000);
}

TEST_F(SimpleSound, PositionalSourceFollowsItsPlaceInTheScene) {
    auto root = std::make_unique<Transform>();
    root->translate(10.0f, 0.0f, 0.0f, false);
    // The sound sits under a root moved to x = 10 and its own holder moved by (3, 4, 5), so a
    // positional source should end up at (13, 4, 5).
    Transform* holder = root->addChild(sound.get(), true);
    ++sound->referenceCount;  // the scene's hold
    holder->translate(3.0f, 4.0f, 5.0f, false);
    auto sourcePosition = [&] {
        ALfloat p[3] = {-1, -1, -1};
        alGetSourcefv(sound->source->sourceId, AL_POSITION, p);
        return std::vector<float>(p, p + 3);
    };
    sound->update(&step);
    EXPECT_EQ(sourcePosition(), (std::vector<float>{0, 0, 0})) << "not positional: stays at the listener";
    sound->source->positional = true;
    sound->update(&step);
    EXPECT_EQ(sourcePosition(), (std::vector<float>{13, 4, 5}));
    root.reset();  // releases the sound, which lives on with its owner
    // The count taken for the scene balances the scene's release, bringing it back to 0 while the
    // fixture still owns the sound.
    EXPECT_EQ(sound->referenceCount, 0);
}

}  // namespace
