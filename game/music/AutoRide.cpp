/*
 * Fills the bar with sub-beats of one drawn size, each a soft hit or a soft half then a quieter
 * half.
 */
#include "game/music/AutoRide.h"

#include "game/music/Note.h"
#include "game/music/Random.h"

AutoRide::AutoRide(OpenAL_Sound* sound) : AutoRiff(sound) {}

// One draw for the bar's subdivision (even for an empty bar), then one per sub-beat.
void AutoRide::generate() {
    clear();
    const float beat = 1.0f / static_cast<float>(beatValue);
    const int subdivision = chooseSubdivision();
    const float subBeat = beat / static_cast<float>(subdivision);
    for (unsigned i = 0; i < beatsPerBar; ++i) {
        for (int s = 0; s < subdivision; ++s) {
            // Residues 1 and 2 keep the sub-beat whole and 0 splits it: in 4/4 with subdivision 2,
            // 0.125 becomes 0.0625 at 0.5 then 0.0625 at 0.25.
            if (ran_arr_cycle() % 3 != 0) {
                children.push_back(new Note(subBeat, 0.5f));
            } else {
                children.push_back(new Note(subBeat * 0.5f, 0.5f));
                children.push_back(new Note(subBeat * 0.5f, 0.25f));
            }
        }
    }
    resetTiming();
}
