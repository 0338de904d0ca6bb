/*
 * Owns a snare, kick and ride on the given sounds and keeps them in step: generate copies its
 * tempo and time signature into each before they draw.
 */
#include "game/music/AutoBeat.h"

#include <iostream>

AutoBeat::AutoBeat(OpenAL_Sound* snareSound, OpenAL_Sound* kickSound, OpenAL_Sound* rideSound)
    : AutoTrack(120.0f, 1.0f),
      snare(new AutoSnare(snareSound)),
      kick(new AutoKick(kickSound)),
      ride(new AutoRide(rideSound)) {
    for (AutoRiff* riff : {static_cast<AutoRiff*>(snare), static_cast<AutoRiff*>(kick), static_cast<AutoRiff*>(ride)}) {
        riff->minPitch = 0;
        riff->maxPitch = 0;
    }
}

AutoBeat::~AutoBeat() {
    delete snare;
    delete kick;
    delete ride;
}

void AutoBeat::generate() {
    snare->clear();
    kick->clear();
    ride->clear();
    for (AutoTrack* track : {static_cast<AutoTrack*>(ride), static_cast<AutoTrack*>(kick), static_cast<AutoTrack*>(snare)}) {
        // Copied before generating, because each drum splits the bar by these values and times its
        // notes with bpm.
        track->bpm = bpm;
        track->beatsPerBar = beatsPerBar;
        track->beatValue = beatValue;
    }
    snare->generate();
    kick->generate();
    ride->generate();
    // Its own children stay empty, so this only sets duration: at 120 bpm in 4/4 a whole note is 2
    // s, giving a 2 s bar.
    resetTiming();
    std::cout << "Snare:\t" << snare->toString() << std::endl;
    std::cout << "Kick:\t" << kick->toString() << std::endl;
    std::cout << "Ride:\t" << ride->toString() << std::endl;
}

void AutoBeat::update(Step* step) {
    snare->update(step);
    kick->update(step);
    ride->update(step);
}
