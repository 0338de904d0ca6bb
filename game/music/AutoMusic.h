// AutoMusic.h: the base of every element of generated music (notes and tracks).
// Depends on engine/core/NodeChild.h. Lengths are in whole notes (1.0 is one bar of 4/4),
// the volume is the gain a note is sounded at (0 is a rest).
#pragma once

#include "engine/core/NodeChild.h"

#include <string>

// One element of music: updatable and able to hang under a Transform, deleted through
// its virtual destructor.
class AutoMusic : public virtual NodeUpdatable, public virtual NodeChild {
public:
    float length;  // whole notes
    int pitch;     // scale degree; on a track an offset added to its notes
    float volume;  // 0 to 1

    explicit AutoMusic(float length = 0.0f, int pitch = 0, float volume = 0.0f);
    ~AutoMusic() override = default;

    // Text picture of the element; a bare element is "?".
    virtual std::string toString() const;

    // Plain elements have no clock.
    void update(Step* step) override;
};
