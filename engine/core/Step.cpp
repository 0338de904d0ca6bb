#include "engine/core/Step.h"

#include "engine/core/Config.h"

#include <GLFW/glfw3.h>

Step velk::step;
double velk::lastTimestamp = 0.0;
double velk::deltaTimeCorrection = 1.0;

void velk::updateStep() { updateStep(glfwGetTime()); }

void velk::updateStep(double now) {
    const double target = 1.0 / config.fps;
    double delta = now - lastTimestamp;
    double ratio = delta / target;
    // A late frame is reported as one normal step; the main loop catches up.
    if (ratio > 1.0) {
        ratio = 1.0;
        delta = target;
    }
    deltaTimeCorrection = ratio;
    lastTimestamp = now;

    step.targetFrameDuration = target;
    step.time = now;
    step.deltaTime = delta;
    step.reverse = !(delta >= 0.0);
    step.deltaTimeCorrection = ratio;
    step.lastTimeStamp = now;
}
