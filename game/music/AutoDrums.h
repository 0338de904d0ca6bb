// AutoDrums.h: the drum machine: a one-bar loop whose only child is a fresh AutoBeat.
// Depends on AutoBeat. Generating writes the "Beat: " line and the beat's three lines
// to standard output.
#pragma once

#include "game/music/AutoBeat.h"

// The top element the game screen keeps in its scene graph.
class AutoDrums : public AutoTrack {
public:
    // Handed to every new beat; held without references.
    OpenAL_Sound* snareSound;
    OpenAL_Sound* kickSound;
    OpenAL_Sound* rideSound;

    AutoDrums(OpenAL_Sound* snareSound, OpenAL_Sound* kickSound, OpenAL_Sound* rideSound);

    // Replaces the bar with a new AutoBeat of this tempo and time signature (drawing
    // from the random source as it stands) and restarts every clock at 0.
    void generate() override;
};
