// AutoKick.h: the rule for a kick bar: a hit on every beat, split into a hit and an accent.
// Depends on AutoRiff (and the seeded draws of Random).
#pragma once

#include "game/music/AutoRiff.h"

class AutoKick : public AutoRiff {
public:
    explicit AutoKick(OpenAL_Sound* sound);
    void generate() override;
};
