// AutoTrack.h: a timed sequence of music elements that loops on the frame clock.
// Depends on AutoMusic.h and engine/core/Step.h. All timing is single precision in a
// fixed order, so that the same frames give the same notes on every machine.
#pragma once

#include "game/music/AutoMusic.h"

#include <vector>

// Loops over its children, handing each one to play() when it becomes current.
class AutoTrack : public AutoMusic {
public:
    float bpm;                 // beats per minute
    float duration = 0.0f;     // seconds of one pass
    unsigned beatsPerBar = 4;  // time-signature numerator
    unsigned beatValue = 4;    // time-signature denominator
    float elapsedTime = 0.0f;  // seconds into the current pass
    std::vector<AutoMusic*> children;  // owned, in playing order
    unsigned currentIndex = 0;         // the child now sounding
    float nextChangeTime = 0.0f;       // when the next child starts (elapsedTime's clock)

    AutoTrack(float bpm, float volume);
    ~AutoTrack() override;
    AutoTrack(const AutoTrack&) = delete;
    AutoTrack& operator=(const AutoTrack&) = delete;

    // The children's pictures in order, without separators.
    std::string toString() const override;
    // Builds the children; every version ends with resetTiming().
    virtual void generate();
    // Sounds a child that has just become current; nothing here.
    virtual void play(AutoMusic* child);

    // Deletes the children, last first.
    void clear();
    // Index 0, clock 0, duration and first change time from the tempo.
    void resetTiming();
    // Seconds per whole note: (1 / (bpm / 60)) x beatValue, in this order.
    float secondsPerWholeNote() const;

    // The clock: advances by the frame's time and steps at most one child per frame.
    void update(Step* step) override;
};
