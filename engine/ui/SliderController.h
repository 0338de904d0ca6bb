// SliderController.h: a slider that writes its value into a float of the application
// after every update (an input, such as a tempo). Depends on Slider.
#pragma once

#include "engine/ui/Slider.h"

class SliderController : public Slider {
public:
    // Not owned; written from the first update on.
    float* target;

    SliderController(BulletWorld* world, float* target, float defaultValue, float valueMin, float valueMax);

    void update(Step* frameStep) override;
};
