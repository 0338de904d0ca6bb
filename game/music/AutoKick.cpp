/*
 * Fills each beat of the kick bar from one drawn subdivision.
 */
#include "game/music/AutoKick.h"

#include "game/music/Note.h"

AutoKick::AutoKick(OpenAL_Sound* sound) : AutoRiff(sound) {}

// One draw per beat.
void AutoKick::generate() {
    clear();
    const float beat = 1.0f / static_cast<float>(beatValue);
    for (unsigned i = 0; i < beatsPerBar; ++i) {
        const float first = beat / static_cast<float>(chooseSubdivision());
        children.push_back(new Note(first, 0.5f));
        // Subdivision 1 leaves one soft hit; 4 in 4/4 gives 0.0625 soft, then 0.1875 accented.
        if (beat > first) children.push_back(new Note(beat - first, 1.0f));
    }
    resetTiming();
}
