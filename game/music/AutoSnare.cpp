#include "game/music/AutoSnare.h"

#include "game/music/Note.h"

AutoSnare::AutoSnare(OpenAL_Sound* sound) : AutoRiff(sound) {}

// Two or three draws per beat, in this order: the split, the swap of the split (only
// for a split beat), the hit.
void AutoSnare::generate() {
    clear();
    const float beat = 1.0f / static_cast<float>(beatValue);
    for (unsigned i = 0; i < beatsPerBar; ++i) {
        float len = beat / static_cast<float>(chooseSubdivision());
        if (beat > len && drawCoin()) len = beat - len;
        const bool hit = drawCoin();
        if (i % 2 == 1) {
            // The second, fourth, ... beat always starts with an accent.
            if (hit) {
                children.push_back(new Note(len, 1.0f));
                if (beat > len) children.push_back(new Note(beat - len, 0.5f));
            } else {
                children.push_back(new Note(beat, 1.0f));
            }
        } else if (hit) {
            children.push_back(new Note(beat, 0.5f));
        } else if (!children.empty()) {
            children.back()->length += beat;  // the previous note is held over this beat
        } else {
            children.push_back(new Note(beat, 0.0f));
        }
    }
    resetTiming();
}
