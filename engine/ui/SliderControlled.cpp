/*
 * Display-only slider: mouse input is switched off at construction, and each update resets the
 * value from the float it reads.
 */
#include "engine/ui/SliderControlled.h"

SliderControlled::SliderControlled(BulletWorld* world, float* target, float valueMin, float valueMax)
    : Slider(world, *target, valueMin, valueMax), target(target) {
    setMouseEnabled(false);
}

void SliderControlled::update(Step* frameStep) {
    Slider::update(frameStep);
    setValue(*target);
}
