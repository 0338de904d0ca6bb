// Buffers and sources on the engine's own device (the null backend of the test config).
#include "engine/audio/NodeOpenAL.h"
#include "engine/audio/OpenAL_Buffer.h"
#include "engine/audio/OpenAL_Source.h"

#include "AudioTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using velk::test::TempDir;

// TearDown closes the engine's device after each test, so every test starts with NodeOpenAL
// uninitialised. dir gives each test its own temporary folder.
class SoundDevice : public ::testing::Test {
protected:
    void TearDown() override { NodeOpenAL::destroyOpenAL(); }
    TempDir dir;
};

struct BufferCase {
    const char* name;
    int channels;       // channels written to the file; 0: no file at all
    int frames;
    int numSamples;     // expected items
    ALenum format;
    int uploadBytes;    // AL_SIZE of the buffer
    const char* error;  // expected start of the line on standard error, "" for none
};

class BufferFiles : public SoundDevice, public ::testing::WithParamInterface<BufferCase> {};

TEST_P(BufferFiles, DecodesWholeFileOrGivesAnEmptyBuffer) {
    const BufferCase& c = GetParam();
    const std::string path = dir.file("sound.wav");
    // The pattern i * 7 - 3000 stays within short: 4 channels by 1000 frames reaches i = 3999,
    // giving 24993. With 0 channels the vector is empty and no file is written, which is the
    // missing-file case.
    std::vector<short> items(static_cast<size_t>(c.channels) * c.frames);
    for (size_t i = 0; i < items.size(); ++i) items[i] = static_cast<short>(i * 7 - 3000);
    if (c.channels > 0) velk::test::writeWav(path, items, c.channels, 22050);

    testing::internal::CaptureStderr();
    // Constructing the first buffer opens the device, hence the initialised check right after.
    auto buffer = std::make_unique<OpenAL_Buffer>(path.c_str());
    const std::string err = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(NodeOpenAL::initialised);
    EXPECT_NE(buffer->bufferId, 0u);
    EXPECT_EQ(buffer->numSamples, c.numSamples);
    EXPECT_EQ(buffer->format, c.format);
    ALint size = -1;
    // AL_SIZE counts bytes at two per 16-bit item: 1000 mono items give 2000 and 2000 stereo items
    // give 4000. Failed cases upload nothing and read 0.
    alGetBufferi(buffer->bufferId, AL_SIZE, &size);
    EXPECT_EQ(size, c.uploadBytes);
    if (c.numSamples > 0) {
        EXPECT_EQ(buffer->sampleRate, 22050);
        ASSERT_NE(buffer->samples, nullptr);
        // The decoded samples must match the written items one for one, in interleaved order.
        EXPECT_TRUE(std::equal(items.begin(), items.end(), buffer->samples));
    } else {
        EXPECT_EQ(buffer->samples, nullptr);
    }
    if (*c.error == '\0') {
        EXPECT_EQ(err, "");
    } else {
        // One line, naming the file.
        EXPECT_EQ(err.rfind(c.error, 0), 0u) << err;
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// The four-channel file exists but is rejected, so it ends like the missing file: no samples,
// format AL_FORMAT_MONO16, nothing uploaded.
INSTANTIATE_TEST_SUITE_P(
    Files, BufferFiles,
    ::testing::Values(BufferCase{"mono", 1, 1000, 1000, AL_FORMAT_MONO16, 2000, ""},
                      BufferCase{"stereo", 2, 1000, 2000, AL_FORMAT_STEREO16, 4000, ""},
                      BufferCase{"fourChannels", 4, 1000, 0, AL_FORMAT_MONO16, 0,
                                 "sound file has 4 channels, only mono or stereo can be played: "},
                      BufferCase{"missing", 0, 0, 0, AL_FORMAT_MONO16, 0, "sound file cannot be read: "}),
    [](const auto& info) { return std::string(info.param.name); });

// A null path still yields an AL buffer name but no samples and no output. Deleting the buffer
// must delete that name.
TEST_F(SoundDevice, BufferWithoutFileIsEmptyAndFreesNothing) {
    testing::internal::CaptureStderr();
    auto* buffer = new OpenAL_Buffer(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(buffer->bufferId, 0u);
    EXPECT_EQ(buffer->numSamples, 0);
    EXPECT_EQ(buffer->samples, nullptr);
    const ALuint name = buffer->bufferId;
    delete buffer;  // under the sanitizers a stray free shows here
    EXPECT_FALSE(alIsBuffer(name));
}

// The first object opens the device at 44100 Hz with the listener facing -z and +y up, and later
// objects reuse the same device and context. destroyOpenAL clears the current context and does
// nothing a second time, after which the next object opens a device again.
TEST_F(SoundDevice, DeviceOpensOnceAndAgainAfterTheTeardown) {
    EXPECT_FALSE(NodeOpenAL::initialised);
    OpenAL_Buffer first(nullptr);
    ALCdevice* device = NodeOpenAL::device;
    ALCcontext* context = NodeOpenAL::context;
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(alcGetCurrentContext(), context);
    ALCint frequency = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    EXPECT_EQ(frequency, 44100);
    ALfloat orientation[6] = {};
    alGetListenerfv(AL_ORIENTATION, orientation);
    EXPECT_EQ(std::vector<float>(orientation, orientation + 6), (std::vector<float>{0, 0, -1, 0, 1, 0}));
    {
        OpenAL_Buffer second(nullptr);
        OpenAL_Source third(&second);
        EXPECT_EQ(NodeOpenAL::device, device);
        EXPECT_EQ(NodeOpenAL::context, context);
    }
    NodeOpenAL::destroyOpenAL();
    EXPECT_FALSE(NodeOpenAL::initialised);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    NodeOpenAL::destroyOpenAL();  // a second teardown does nothing
    OpenAL_Buffer after(nullptr);
    EXPECT_TRUE(NodeOpenAL::initialised);
    EXPECT_NE(alcGetCurrentContext(), nullptr);
    EXPECT_TRUE(alIsBuffer(after.bufferId));
}

TEST_F(SoundDevice, SourceSitsAtTheListenerAndCountsItsBuffer) {
    OpenAL_Buffer buffer(nullptr);
    // The extra reference keeps the count at 1 once the source releases it, so the buffer, which
    // lives on the stack, is not deleted underneath the test.
    ++buffer.referenceCount;  // the test's own hold
    auto* source = new OpenAL_Source(&buffer);
    EXPECT_EQ(buffer.referenceCount, 2);
    EXPECT_EQ(source->buffer, &buffer);
    EXPECT_FALSE(source->positional);
    EXPECT_FALSE(source->looping);
    EXPECT_EQ(source->state, AL_STOPPED);
    EXPECT_EQ(source->referenceCount, 0);
    EXPECT_FALSE(source->autoRelease);

    ALint relative = 0, attached = 0;
    alGetSourcei(source->sourceId, AL_SOURCE_RELATIVE, &relative);
    alGetSourcei(source->sourceId, AL_BUFFER, &attached);
    EXPECT_EQ(relative, AL_TRUE);
    EXPECT_EQ(static_cast<ALuint>(attached), buffer.bufferId);
    // A new source starts with pitch, gain and rolloff 1, relative to the listener at its origin,
    // so it sits on the listener wherever the listener is.
    for (auto [param, expected] : {std::pair{AL_PITCH, 1.0f}, {AL_GAIN, 1.0f}, {AL_ROLLOFF_FACTOR, 1.0f}}) {
        ALfloat value = -1;
        alGetSourcef(source->sourceId, param, &value);
        EXPECT_EQ(value, expected) << param;
    }
    ALfloat position[3] = {9, 9, 9};
    alGetSourcefv(source->sourceId, AL_POSITION, position);
    EXPECT_EQ(std::vector<float>(position, position + 3), (std::vector<float>{0, 0, 0}));

    const ALuint name = source->sourceId;
    delete source;
    EXPECT_FALSE(alIsSource(name));
    EXPECT_EQ(buffer.referenceCount, 1);
    EXPECT_TRUE(alIsBuffer(buffer.bufferId));  // released, not deleted
}

// With a null buffer, AL_BUFFER reads 0: nothing is attached.
TEST_F(SoundDevice, SourceWithoutBufferHoldsNone) {
    OpenAL_Source source(nullptr);
    EXPECT_EQ(source.buffer, nullptr);
    ALint attached = -1;
    alGetSourcei(source.sourceId, AL_BUFFER, &attached);
    EXPECT_EQ(attached, 0);
}

}  // namespace
