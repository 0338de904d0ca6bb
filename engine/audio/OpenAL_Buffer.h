// OpenAL_Buffer.h: a whole sound file decoded to 16-bit PCM and uploaded into one OpenAL buffer.
// Depends on NodeOpenAL, NodeResource and libsndfile. The decoded items stay in memory
// for the buffer's whole life: streams upload slices of them.
#pragma once

#include "engine/audio/NodeOpenAL.h"
#include "engine/core/NodeResource.h"

#include <AL/al.h>

class OpenAL_Buffer : public virtual NodeOpenAL, public virtual NodeResource {
public:
    ALuint bufferId = 0;
    int numSamples = 0;          // 16-bit items: frames x channels
    int sampleRate = 0;          // frames per second as the file states it
    ALenum format = AL_FORMAT_MONO16;
    short* samples = nullptr;    // interleaved items, owned; null for an empty buffer

    // A null name gives an empty buffer; a file that cannot be read, or has more than
    // two channels, gives an empty buffer and one line on standard error.
    explicit OpenAL_Buffer(const char* filename);
    ~OpenAL_Buffer() override;

    OpenAL_Buffer(const OpenAL_Buffer&) = delete;
    OpenAL_Buffer& operator=(const OpenAL_Buffer&) = delete;
};
