/*
 * Gives the layout an automatic size and a hidden background, and holds the one-axis alignment
 * arithmetic.
 */
#include "engine/ui/LinearLayout.h"

LinearLayout::LinearLayout(BulletWorld* world) : Layout(world) {
    setWidth(-1.f);
    setHeight(-1.f);
    bgColor = glm::vec4(-1.f, -1.f, -1.f, 0.f);
}

float LinearLayout::anchorFor(int alignment, float length) {
    switch (alignment) {
        case CENTER:
            return length * 0.5f;
        case RIGHT:
            return length;
        default:
            return 0.f;
    }
}

// Example: CENTER on a content area 100 long gives anchor 50, and a block 40 long then starts at
// 30.
float LinearLayout::startFor(int alignment, float anchor, float length) {
    return anchor - anchorFor(alignment, length);
}

glm::vec3 LinearLayout::getAlignmentOffset() {
    return glm::vec3(anchorFor(horizontalAlignment, getWidth()), anchorFor(verticalAlignment, getHeight()), 0.f);
}
