// Scales.h: semitone offsets of the scale degrees of a riff, one row per scale.
// Depends on nothing. The drum tracks only read row 0, column 0.
#pragma once

constexpr int SCALE_COUNT = 7;
constexpr int SCALE_DEGREES = 9;

constexpr int SCALES[SCALE_COUNT][SCALE_DEGREES] = {
    {0, 2, 4, 5, 7, 9, 11, 12, 13},
    {0, 2, 3, 5, 7, 9, 10, 12, 13},
    {0, 1, 3, 5, 7, 8, 10, 12, 13},
    {0, 2, 4, 6, 7, 9, 11, 12, 13},
    {0, 2, 4, 5, 7, 9, 11, 12, 13},
    {0, 2, 3, 5, 7, 8, 10, 12, 13},
    {0, 1, 3, 5, 6, 8, 10, 12, 13},
};
