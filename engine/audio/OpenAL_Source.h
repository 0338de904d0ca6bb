// OpenAL_Source.h: one OpenAL source with a counted reference to the buffer it plays
// and its cached play state. Depends on OpenAL_Buffer, NodeResource, NodeUpdatable.
#pragma once

#include "engine/audio/NodeOpenAL.h"
#include "engine/audio/OpenAL_Buffer.h"
#include "engine/core/NodeResource.h"

#include <AL/al.h>

class OpenAL_Source : public virtual NodeOpenAL, public virtual NodeResource, public virtual NodeUpdatable {
public:
    ALuint sourceId = 0;
    OpenAL_Buffer* buffer;       // one counted reference; null for a stream's source until it sets it
    bool positional = false;     // when set, the owning sound copies its world position every update
    bool looping = false;        // loop flag of the last play
    ALint state = AL_STOPPED;    // written by play, pause and stop; refreshed by update

    // Listener-relative at the origin, pitch 1, gain 1, rolloff 1; buffer may be null.
    explicit OpenAL_Source(OpenAL_Buffer* buffer);
    ~OpenAL_Source() override;

    // Refreshes the cached state from OpenAL (a played-out source becomes AL_STOPPED).
    void update(Step* step) override;

    OpenAL_Source(const OpenAL_Source&) = delete;
    OpenAL_Source& operator=(const OpenAL_Source&) = delete;
};
