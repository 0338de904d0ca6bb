// AutoBeat.h: one bar of drums: a snare, a kick and a ride generated and played together.
// Depends on AutoSnare, AutoKick, AutoRide. Generating writes the three drum lines to
// standard output.
#pragma once

#include "game/music/AutoKick.h"
#include "game/music/AutoRide.h"
#include "game/music/AutoSnare.h"

// Holds its three drum tracks outside the children list and drives their clocks.
class AutoBeat : public AutoTrack {
public:
    AutoSnare* snare;  // owned
    AutoKick* kick;    // owned
    AutoRide* ride;    // owned

    AutoBeat(OpenAL_Sound* snareSound, OpenAL_Sound* kickSound, OpenAL_Sound* rideSound);
    ~AutoBeat() override;

    // Generates snare, kick and ride in this order (which fixes the order of the draws)
    // with the beat's tempo and time signature, then prints "Snare:\t", "Kick:\t" and
    // "Ride:\t" lines with their pictures.
    void generate() override;
    // Each drum runs its own clock on the same frame times.
    void update(Step* step) override;
};
