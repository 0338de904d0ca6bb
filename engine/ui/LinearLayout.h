// LinearLayout.h: the base of the layouts that line their children up in one direction,
// aligned within the layout's content area. Depends on Layout.
// By default as large as its children need (automatic width and height) and with an
// invisible background, so it serves only for arrangement.
#pragma once

#include "engine/ui/Layout.h"

#include <glm/glm.hpp>

class LinearLayout : public Layout {
public:
    enum HorizontalAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
    // y grows upward: the bottom is the side of the origin. CENTER is 1 here too.
    enum VerticalAlignment { BOTTOM = 0, TOP = 2 };

    // Any value other than CENTER or RIGHT (TOP) counts as LEFT (BOTTOM).
    int horizontalAlignment = LEFT;
    int verticalAlignment = BOTTOM;

    explicit LinearLayout(BulletWorld* world);

    // The anchor point in the content area for the alignments (z 0), from the content
    // size stored at the last measurement.
    glm::vec3 getAlignmentOffset();

protected:
    // The anchor along one axis of the given content length: 0, the middle or the end.
    static float anchorFor(int alignment, float length);
    // Where a block of the given length starts so that it is aligned on the anchor.
    static float startFor(int alignment, float anchor, float length);
};
