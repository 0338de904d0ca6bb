// SliderControlled.h: a slider that shows a float of the application, read on every
// update and clamped to the range (a display, such as the position in a playing bar).
// It never reacts to the mouse and never writes the float. Depends on Slider.
#pragma once

#include "engine/ui/Slider.h"

class SliderControlled : public Slider {
public:
    // Not owned; only read.
    float* target;

    SliderControlled(BulletWorld* world, float* target, float valueMin, float valueMax);

    void update(Step* frameStep) override;
};
