// OpenAL_SoundSimple.h: a sound that plays one whole decoded file through its own source.
// Depends on OpenAL_Sound and OpenAL_Buffer.
#pragma once

#include "engine/audio/OpenAL_Sound.h"

class OpenAL_SoundSimple : public OpenAL_Sound {
public:
    // A new buffer from the file and a new source on it (the buffer's only reference).
    explicit OpenAL_SoundSimple(const char* filename);

    // Also records the playback offset (or -1) in currentSample.
    void update(Step* step) override;
};
