/*
 * Runs a looping clock over owned children. generate builds them and calls resetTiming, which sets
 * duration from length and tempo. Each update adds the frame time and, once the next start has
 * passed, steps to the next child, hands it to play, then updates the current child.
 */
#include "game/music/AutoTrack.h"

#include "engine/core/Step.h"

#include <cassert>

AutoTrack::AutoTrack(float bpm, float volume) : AutoMusic(1.0f, 0, volume), bpm(bpm) {}

AutoTrack::~AutoTrack() { clear(); }

std::string AutoTrack::toString() const {
    std::string picture;
    for (const AutoMusic* child : children) picture += child->toString();
    return picture;
}

void AutoTrack::generate() { resetTiming(); }

void AutoTrack::play(AutoMusic*) {}

void AutoTrack::clear() {
    while (!children.empty()) {
        delete children.back();
        children.pop_back();
    }
}

float AutoTrack::secondsPerWholeNote() const {
    // At 120 bpm in 4/4, 1 / 2 gives 0.5 s per beat, and times 4 gives 2 s per whole note.
    return (1.0f / (bpm / 60.0f)) * static_cast<float>(beatValue);
}

void AutoTrack::resetTiming() {
    currentIndex = 0;
    elapsedTime = 0.0f;
    const float spw = secondsPerWholeNote();
    duration = length * spw;
    nextChangeTime = children.empty() ? 0.0f : children[0]->length * spw;
}

void AutoTrack::update(Step* step) {
    if (children.empty()) return;
    assert(currentIndex < children.size());
    elapsedTime = static_cast<float>(static_cast<double>(elapsedTime) + step->deltaTime);
    // Strictly past: a clock exactly on the change time waits for the next frame.
    if (elapsedTime > nextChangeTime) {
        ++currentIndex;
        const unsigned count = static_cast<unsigned>(children.size());
        const float passDuration = duration;
        // Wrapping past the last child pulls both the clock and the next change time back by one
        // pass, keeping them aligned.
        while (currentIndex >= count) {
            currentIndex -= count;
            elapsedTime -= passDuration;
            nextChangeTime -= passDuration;
        }
        // From the previous change time, not the frame time, so late frames do not drift.
        nextChangeTime = secondsPerWholeNote() * children[currentIndex]->length + nextChangeTime;
        play(children[currentIndex]);
    }
    // The current child is updated every frame, so a nested track runs its own clock.
    children[currentIndex]->update(step);
}
