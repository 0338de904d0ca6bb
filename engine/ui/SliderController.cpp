/*
 * Input slider: each update lets the base slider handle dragging, then copies the resulting value
 * into the target float.
 */
#include "engine/ui/SliderController.h"

SliderController::SliderController(BulletWorld* world, float* target, float defaultValue, float valueMin,
                                   float valueMax)
    : Slider(world, defaultValue, valueMin, valueMax), target(target) {}

void SliderController::update(Step* frameStep) {
    Slider::update(frameStep);
    *target = value;
}
