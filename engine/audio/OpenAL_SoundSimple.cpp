/*
 * Builds its buffer and source from one file and, on each update, stores the offset that the base
 * class would return.
 */
#include "engine/audio/OpenAL_SoundSimple.h"

OpenAL_SoundSimple::OpenAL_SoundSimple(const char* filename)
    : NodeResource(false), OpenAL_Sound(new OpenAL_Source(new OpenAL_Buffer(filename))) {}

void OpenAL_SoundSimple::update(Step* step) {
    OpenAL_Sound::update(step);
    currentSample = -1;
    if (source->state == AL_PLAYING || source->state == AL_PAUSED) {
        ALint offset = 0;
        alGetSourcei(source->sourceId, AL_SAMPLE_OFFSET, &offset);
        currentSample = offset;
    }
}
