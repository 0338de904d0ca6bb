#include "game/music/Note.h"

#include "engine/core/Log.h"

Note::Note(float length, float volume, int pitch) : AutoMusic(length, pitch, volume) {
    // Compared in double precision: the float nearest 0.001 lies just above it.
    // Written as "not above" so that a NaN length is refused as well.
    if (!(static_cast<double>(length) > 0.001)) {
        velk::fatal("a note must be longer than 0.001 whole notes, got " + std::to_string(length));
    }
}

std::string Note::toString() const {
    std::string picture;
    if (volume == 1.0f) {
        picture = "X";
    } else if (volume == 0.5f) {
        picture = "x";
    } else if (volume == 0.25f) {
        picture = "*";
    } else {
        picture = "0";
    }
    const float sixtyFourths = length * 64.0f;
    for (int i = 1; sixtyFourths > static_cast<float>(i); ++i) picture += '-';
    return picture;
}
