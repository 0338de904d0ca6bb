/*
 * Stores the fields; the base picture is "?" and its clock does nothing.
 */
#include "game/music/AutoMusic.h"

AutoMusic::AutoMusic(float length, int pitch, float volume)
    : length(length), pitch(pitch), volume(volume) {}

std::string AutoMusic::toString() const { return "?"; }

void AutoMusic::update(Step*) {}
