// AutoRiff.h: a track of notes sounded on one OpenAL_Sound; the base of the drums.
// Depends on AutoTrack, Note, Random (the seeded draws), Scales and engine/audio/OpenAL_Sound.
#pragma once

#include "game/music/AutoTrack.h"

class OpenAL_Sound;

// Plays each note that becomes current on its sound, at the note's pitch and volume.
class AutoRiff : public AutoTrack {
public:
    int scale = 0;           // row of SCALES
    OpenAL_Sound* sound;     // one counted reference; may be null (then nothing sounds)
    int maxPitch = 8;        // highest degree of the melodic generate
    int minPitch = -8;       // lowest degree of the melodic generate

    explicit AutoRiff(OpenAL_Sound* sound);
    ~AutoRiff() override;

    // A melodic riff of random lengths, degrees and volumes that fills the track exactly.
    void generate() override;
    // Stops the sound, sets its pitch and gain from the note and plays it from the
    // start; a rest (volume 0) is played too, silencing the drum's previous hit.
    void play(AutoMusic* note) override;

    // The pitch ratio of a note of the given scale degree on this riff.
    float pitchRatio(int degree) const;
};

// One of 1, 2, 4 from a draw: the choice of a subdivision.
int chooseSubdivision();
// A coin from a draw: true when the draw is odd.
bool drawCoin();
