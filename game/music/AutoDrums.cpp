#include "game/music/AutoDrums.h"

#include <iostream>
#include <sstream>

AutoDrums::AutoDrums(OpenAL_Sound* snareSound, OpenAL_Sound* kickSound, OpenAL_Sound* rideSound)
    : AutoTrack(120.0f, 1.0f), snareSound(snareSound), kickSound(kickSound), rideSound(rideSound) {}

void AutoDrums::generate() {
    clear();
    auto* beat = new AutoBeat(snareSound, kickSound, rideSound);
    beat->bpm = bpm;
    beat->beatsPerBar = beatsPerBar;
    beat->beatValue = beatValue;
    // A fresh stream: the tempo in the default format ("120", "97.5") whatever
    // formatting someone left on standard output.
    std::ostringstream line;
    line << "Beat: " << bpm << "bpm, " << beatsPerBar << "/" << beatValue;
    std::cout << line.str() << std::endl;
    beat->generate();
    children.push_back(beat);
    resetTiming();
}
