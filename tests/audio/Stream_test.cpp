// Streamed sounds: the chunk table and the refill loop, read back from the rendered
// output of a sample whose items encode their own index.
#include "engine/audio/OpenAL_SoundStream.h"
#include "engine/core/Step.h"

#include "AudioTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using velk::test::encodeIndex;
using velk::test::LoopbackDevice;

// Fixture for streamed sounds: open writes a WAV whose items encode their own index and records
// its length, which expectItems needs in order to wrap looping output.
class Stream : public ::testing::Test {
protected:
    void open(int items) {
        numItems = items;
        velk::test::writeWav(dir.file("index.wav"), velk::test::indexSample(items), 1);
        stream = std::make_unique<OpenAL_SoundStream>(dir.file("index.wav").c_str());
    }
    std::vector<int> queuedSizes() const {
        ALint queued = 0;
        alGetSourcei(stream->source->sourceId, AL_BUFFERS_QUEUED, &queued);
        std::vector<int> sizes;
        for (ALint i = 0; i < queued; ++i) {
            ALint size = -1;
            alGetBufferi(stream->bufferIds[i], AL_SIZE, &size);
            // AL_SIZE is in bytes; halving it gives item counts for two-byte items, the form used
            // in the chunk tables.
            sizes.push_back(size / 2);
        }
        return sizes;
    }
    // Renders n samples in frames of 441, updating the stream after each like its owner would.
    std::vector<float> play(int n) {
        std::vector<float> out;
        // Only whole frames are rendered, so the output may run up to 440 items past n; the tests
        // check silence up to out.size(), not n.
        while (static_cast<int>(out.size()) < n) {
            auto frame = device.render(441);
            out.insert(out.end(), frame.begin(), frame.end());
            stream->update(&step);
            EXPECT_LE(stream->getCurrentSample(), numItems - 1);
        }
        return out;
    }
    // Output[from, from + n) holds the items that start at item `first`, wrapping at the file's end.
    void expectItems(const std::vector<float>& out, int from, int first, int n) {
        for (int i = 0; i < n; ++i) {
            // Looping output is read modulo the file length: with 100000 items, output 249999 must
            // hold index 249999 mod 100000 = 49999.
            ASSERT_EQ(out[from + i], encodeIndex((first + i) % numItems)) << "output " << from + i;
        }
    }
    static void expectSilence(const std::vector<float>& out, int from, int to) {
        for (int i = from; i < to; ++i) ASSERT_EQ(out[i], 0.0f) << "output " << i;
    }

    velk::test::TempDir dir;
    LoopbackDevice device;
    std::unique_ptr<OpenAL_SoundStream> stream;
    int numItems = 0;
    Step step;
};

// In these cases numChunks is items / 4410 rounded down, and primed lists the buffers play queues:
// at most four, with any remainder as one more buffer that may be empty.
struct ChunkCase {
    int items;
    int numChunks;
    std::vector<int> primed;  // items of each buffer queued by play
};

class StreamChunks : public Stream, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(StreamChunks, PlayPrimesTheChunkTableAndPlaysEveryItemOnce) {
    const ChunkCase& c = GetParam();
    open(c.items);
    EXPECT_EQ(stream->numChunks, c.numChunks);
    EXPECT_EQ(stream->getCurrentSample(), -1);
    stream->play(false);
    EXPECT_EQ(queuedSizes(), c.primed);
    // nextChunk points just past the primed buffers, where the refill loop takes over.
    EXPECT_EQ(stream->nextChunk, static_cast<int>(c.primed.size()));

    // The extra 4410 items leave a stretch after the file's end that must be silent.
    auto out = play(c.items + 4410);
    expectItems(out, 0, 0, c.items);
    expectSilence(out, c.items, static_cast<int>(out.size()));
    EXPECT_FALSE(stream->streaming);
    EXPECT_EQ(stream->source->state, AL_STOPPED);
}

// For 10000 items, two full chunks make 8820, so the last primed buffer holds 10000 - 8820 = 1180
// items.
INSTANTIATE_TEST_SUITE_P(
    Files, StreamChunks,
    ::testing::Values(ChunkCase{2000, 0, {2000}},                 // shorter than one chunk
                      ChunkCase{8820, 2, {4410, 4410, 0}},         // exact multiple: an empty last chunk
                      ChunkCase{10000, 2, {4410, 4410, 1180}},
                      ChunkCase{100000, 22, {4410, 4410, 4410, 4410}}),  // refills from the fifth chunk on
    [](const auto& info) { return "items" + std::to_string(info.param.items); });

TEST_F(Stream, LongFileRefillsInOrderAndTellsWhereItIs) {
    open(100000);
    stream->play(false);
    std::vector<float> out;
    for (int frame = 0; frame < 100; ++frame) {
        auto part = play(441);
        out.insert(out.end(), part.begin(), part.end());
        // After k frames the position is 441 * k, and the queue is back to four buffers after each
        // update.
        EXPECT_EQ(stream->getCurrentSample(), static_cast<int>(out.size()));
        EXPECT_EQ(queuedSizes().size(), 4u);
    }
    expectItems(out, 0, 0, 44100);
    // 44100 items use up ten chunks of 4410, each followed by the next one queued, so nextChunk
    // moves from 4 to 14.
    EXPECT_EQ(stream->nextChunk, 4 + 44100 / 4410);
}

TEST_F(Stream, LoopingLongFileWrapsToChunkZeroWithoutAGap) {
    open(100000);
    stream->play(true);
    // 250000 items are two and a half passes of the file, checked as one unbroken run across both
    // wraps.
    auto out = play(250000);
    expectItems(out, 0, 0, 250000);
    EXPECT_TRUE(stream->streaming);
    EXPECT_EQ(stream->source->state, AL_PLAYING);
}

TEST_F(Stream, PauseThenPlayResumesWithoutRefilling) {
    open(100000);
    stream->pause();  // while stopped: nothing
    EXPECT_EQ(stream->source->state, AL_STOPPED);
    stream->play(false);
    auto before = play(4410 * 2);
    stream->pause();
    EXPECT_EQ(stream->source->state, AL_PAUSED);
    // A paused stream stops streaming, so the next play must not refill: nextChunk stays where the
    // pause left it.
    EXPECT_FALSE(stream->streaming);
    const int chunk = stream->nextChunk;
    expectSilence(play(882), 0, 882);
    stream->play(false);
    EXPECT_EQ(stream->nextChunk, chunk);
    auto after = play(4410);
    expectItems(before, 0, 0, 8820);
    // Playback resumes at item 8820, where the 2 * 4410 items rendered before the pause ended.
    expectItems(after, 0, 8820, 4410);
}

TEST_F(Stream, StopUnqueuesAndPlayStartsOver) {
    open(100000);
    stream->play(true);
    play(10000);
    stream->stop();
    // Stop empties the queue and resets position, next chunk and looping, so the next play starts
    // over from item 0.
    EXPECT_EQ(queuedSizes().size(), 0u);
    EXPECT_EQ(stream->nextChunk, 0);
    EXPECT_EQ(stream->currentSample, 0);
    EXPECT_FALSE(stream->source->looping);
    expectSilence(device.render(500), 0, 500);
    stream->play(false);
    expectItems(play(5000), 0, 0, 5000);
}

TEST_F(Stream, EmptyDataPrimesOneEmptyBufferAndStaysSilent) {
    testing::internal::CaptureStderr();
    // The missing file is named on stderr and the stream is still built, with nothing to stream.
    stream = std::make_unique<OpenAL_SoundStream>(dir.file("missing.wav").c_str());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.wav"), std::string::npos);
    numItems = 0;
    for (bool loop : {false, true}) {
        stream->play(loop);
        // With and without looping alike, play queues a single empty buffer and the position stays
        // -1.
        EXPECT_EQ(queuedSizes(), std::vector<int>{0});
        auto out = device.render(441);
        for (int frame = 0; frame < 5; ++frame) {
            stream->update(&step);
            EXPECT_EQ(stream->getCurrentSample(), -1);
            auto more = device.render(441);
            out.insert(out.end(), more.begin(), more.end());
        }
        expectSilence(out, 0, static_cast<int>(out.size()));
        stream->stop();
    }
}

TEST_F(Stream, WithoutUpdatesOnlyThePrimedChunksPlay) {
    open(100000);
    stream->play(false);
    // No update runs, so only the four primed chunks, 17640 items, sound; the fifth stretch of
    // 4410 is silent.
    auto out = device.render(4410 * 5);
    expectItems(out, 0, 0, 4410 * 4);
    expectSilence(out, 4410 * 4, 4410 * 5);
}

}  // namespace
