/*
 * Drives one OpenAL_Source. play, pause and stop act on OpenAL and write the source's cached state
 * and loop flag at once, while update refreshes that state from OpenAL and moves a positional
 * source.
 */
#include "engine/audio/OpenAL_Sound.h"

#include <cassert>

OpenAL_Sound::OpenAL_Sound(OpenAL_Source* source) : NodeResource(false), source(source) {
    assert(source != nullptr);
}

OpenAL_Sound::~OpenAL_Sound() { source->release(); }

int OpenAL_Sound::getCurrentSample() {
    // This reads the cached state, so a sound that has played out still counts as playing until
    // update runs.
    if (source->state == AL_PLAYING || source->state == AL_PAUSED) {
        ALint offset = 0;
        alGetSourcei(source->sourceId, AL_SAMPLE_OFFSET, &offset);
        return offset;
    }
    return -1;
}

void OpenAL_Sound::play(bool loop) {
    source->looping = loop;
    alSourcei(source->sourceId, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source->sourceId);
    source->state = AL_PLAYING;
}

void OpenAL_Sound::pause() {
    alSourcePause(source->sourceId);
    source->looping = false;
    source->state = AL_PAUSED;
}

void OpenAL_Sound::stop() {
    alSourceStop(source->sourceId);
    source->looping = false;
    source->state = AL_STOPPED;
}

void OpenAL_Sound::update(Step* step) {
    source->update(step);
    if (source->positional) {
        const glm::vec3 position = getWorldPos(0);
        alSource3f(source->sourceId, AL_POSITION, position.x, position.y, position.z);
    }
}
