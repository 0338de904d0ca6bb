// Note.h: one sound or rest of generated music.
// Depends on AutoMusic.h and engine/core/Log.h (the fatal stop for a too short note).
#pragma once

#include "game/music/AutoMusic.h"

// A note of a given length and volume; its picture is one symbol and a tail of "-".
class Note : public AutoMusic {
public:
    // A length of 0.001 whole notes or less ends the program (the fatal stop).
    Note(float length, float volume, int pitch = 0);

    // "X" for volume 1, "x" for 0.5, "*" for 0.25, "0" otherwise, then one "-" per
    // 1/64 whole note after the first (the last one counting when partly covered).
    std::string toString() const override;
};
