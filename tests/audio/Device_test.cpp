// The engine's own device path: opening the default device through an OpenAL Soft config
// of the test's own, in a child process so the config is read afresh.
#include "engine/audio/NodeOpenAL.h"
#include "engine/audio/OpenAL_SoundSimple.h"
#include "engine/audio/OpenAL_SoundStream.h"
#include "engine/core/Step.h"

#include "AudioTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using velk::test::TempDir;

TEST(SoundDeviceDeathTest, WithoutADeviceOneLineSaysSoundIsOffAndAllRunsSilent) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    velk::test::writeWholeFile(dir.file("alsoft.conf"), "[general]\ndrivers = none\n");
    velk::test::writeWav(dir.file("hit.wav"), velk::test::indexSample(3000), 1);
    EXPECT_EXIT(
        {
            setenv("ALSOFT_CONF", dir.file("alsoft.conf").c_str(), 1);
            Step step;
            bool ok = true;
            auto* simple = new OpenAL_SoundSimple(dir.file("hit.wav").c_str());
            auto* stream = new OpenAL_SoundStream(dir.file("hit.wav").c_str());
            ok = ok && !NodeOpenAL::initialised && NodeOpenAL::device == nullptr;
            ok = ok && simple->source->sourceId == 0 && simple->source->buffer->bufferId == 0;
            ok = ok && stream->bufferIds[0] == 0 && stream->source->buffer->numSamples == 3000;
            for (int frame = 0; frame < 10; ++frame) {
                simple->play(frame % 2 == 0);
                stream->play(true);
                simple->update(&step);
                stream->update(&step);
                stream->getCurrentSample();
                simple->pause();
                stream->stop();
                OpenAL_SoundSimple another(nullptr);
            }
            delete stream;
            delete simple;
            NodeOpenAL::destroyOpenAL();
            std::exit(ok ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "^sound off: no OpenAL sound device could be opened; running silent\n$");
}

TEST(SoundDeviceDeathTest, WaveBackendRecordsAHitThroughTheDefaultDevice) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this body again from the start: its files sit at a fixed place.
    const std::string folder = std::string(VELK_BINARY_DIR) + "/tests/audio/wave-record";
    std::filesystem::create_directories(folder);
    const std::string wave = folder + "/out.wav";
    const std::string conf = folder + "/alsoft.conf";
    const std::string hitFile = folder + "/hit.wav";
    velk::test::writeWholeFile(conf, "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\n"
                               "period_size = 256\ndither = false\n[wave]\nfile = " + wave + "\n");
    // A decaying tone, so every item is distinct from silence.
    std::vector<short> hit(8000);
    for (int i = 0; i < 8000; ++i) hit[i] = static_cast<short>((i % 50 < 25 ? 1 : -1) * (20000 - 2 * i));
    velk::test::writeWav(hitFile, hit, 1);
    std::filesystem::remove(wave);
    EXPECT_EXIT(
        {
            setenv("ALSOFT_CONF", conf.c_str(), 1);
            auto* sound = new OpenAL_SoundSimple(hitFile.c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            sound->play(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            delete sound;
            NodeOpenAL::destroyOpenAL();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");

    const auto recorded = velk::test::readSound(wave);
    EXPECT_EQ(recorded.channels, 1);
    EXPECT_EQ(recorded.sampleRate, 44100);
    size_t start = 0;
    while (start < recorded.items.size() && recorded.items[start] == 0) ++start;
    ASSERT_LE(start + hit.size(), recorded.items.size());
    // Played after the context had run silent for a while (the backend runs in real time).
    EXPECT_GT(start, 44100u / 50);
    // The backend writes 16-bit items scaled by 32767 / 32768: at most one step off.
    for (size_t i = 0; i < hit.size(); ++i) ASSERT_NEAR(recorded.items[start + i], hit[i], 1) << i;
    for (size_t i = start + hit.size(); i < recorded.items.size(); ++i) ASSERT_EQ(recorded.items[i], 0) << i;
}

}  // namespace
