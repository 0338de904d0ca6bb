// AutoRide.h: the rule for a ride bar: one subdivision for the whole bar, each sub-beat whole or split into two.
// Depends on AutoRiff (and the seeded draws of Random).
#pragma once

#include "game/music/AutoRiff.h"

class AutoRide : public AutoRiff {
public:
    explicit AutoRide(OpenAL_Sound* sound);
    void generate() override;
};
