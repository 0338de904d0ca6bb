/*
 * Creates one OpenAL source with fixed defaults, holds a counted reference to its buffer and
 * caches the play state read back from OpenAL.
 */
#include "engine/audio/OpenAL_Source.h"

OpenAL_Source::OpenAL_Source(OpenAL_Buffer* buffer) : NodeResource(false), buffer(buffer) {
    alGenSources(1, &sourceId);
    alSourcei(sourceId, AL_LOOPING, AL_FALSE);
    alSourcef(sourceId, AL_PITCH, 1.0f);
    alSourcef(sourceId, AL_GAIN, 1.0f);
    // Doppler settings belong to the whole context, so each new source sets them again for all
    // sources.
    alDopplerFactor(1.0f);
    alDopplerVelocity(1.0f);
    alSource3f(sourceId, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(sourceId, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alSourcef(sourceId, AL_ROLLOFF_FACTOR, 1.0f);
    const ALfloat direction[] = {1.0f, 0.0f, 0.0f};
    alSourcefv(sourceId, AL_DIRECTION, direction);
    // positional is still false here, so every source starts listener-relative.
    if (!positional) {
        // At the listener: no distance attenuation, no panning.
        alSourcei(sourceId, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    if (buffer != nullptr) {
        alSourcei(sourceId, AL_BUFFER, static_cast<ALint>(buffer->bufferId));
        ++buffer->referenceCount;
    }
}

OpenAL_Source::~OpenAL_Source() {
    alDeleteSources(1, &sourceId);
    if (buffer != nullptr) {
        buffer->release();
    }
}

void OpenAL_Source::update(Step*) {
    // Starting from the cached state means a failed query leaves it unchanged.
    ALint value = state;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &value);
    state = value;
}
