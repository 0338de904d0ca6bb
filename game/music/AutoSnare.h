// AutoSnare.h: the rule for a snare bar: an accent at the start of every second beat, held or split beats.
// Depends on AutoRiff (and the seeded draws of Random).
#pragma once

#include "game/music/AutoRiff.h"

class AutoSnare : public AutoRiff {
public:
    explicit AutoSnare(OpenAL_Sound* sound);
    void generate() override;
};
