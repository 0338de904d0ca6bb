/*
 * Reads and classifies one interface length; setSize chooses the type from the sign and size of
 * the value.
 */
#include "engine/ui/UIUnit.h"

float UIUnit::getSize() const { return type == PIXEL ? pixelSize : measuredSize; }

void UIUnit::setSize(float v) {
    if (v < 0.f) {
        type = AUTO;
    } else if (v <= RATIONAL_SIZE_LIMIT) {
        type = RATIONAL;
        rationalSize = v;
    } else {
        type = PIXEL;
        pixelSize = v;
    }
}
