// Step.h: the engine's time record of one performed frame and the clock that advances it.
// Depends on Node.h, Config.h (steps per second) and GLFW's clock.
#pragma once

#include "engine/core/Node.h"

// Time record handed to every NodeUpdatable::update; seconds unless stated.
struct Step : public Node {
    double targetFrameDuration = 0.0;  // 1 / fps
    double time = 0.0;                 // clock value of the step
    double deltaTimeCorrection = 0.0;  // measured delta / target, at most 1
    double lastTimeStamp = 0.0;        // same value as time
    double deltaTime = 0.0;            // the target when the ratio was cut
    bool reverse = false;              // the clock went backwards
};

namespace velk {

extern Step step;
extern double lastTimestamp;
extern double deltaTimeCorrection;

// Advances velk::step from glfwGetTime().
void updateStep();
// The same from a given clock value (the seam the tests drive).
void updateStep(double now);

}  // namespace velk
