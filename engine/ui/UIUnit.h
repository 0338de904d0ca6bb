// UIUnit.h: one length of the interface's box model (a margin, a padding, a width or a
// height): pixels, a ratio of the parent element's content size, or automatic (measured
// from the children). Depends on Node.h.
#pragma once

#include "engine/core/Node.h"

// The largest value that setSize still takes as a ratio: a little above 1, so that 1
// (the whole parent) is never mistaken for one pixel.
constexpr float RATIONAL_SIZE_LIMIT = 1.00001f;

class UIUnit : public Node {
public:
    enum Type { PIXEL = 0, RATIONAL = 1, AUTO = 2 };

    float pixelSize = 0.f;
    float rationalSize = 1.f;
    // Pixels worked out for RATIONAL and AUTO lengths.
    float measuredSize = 0.f;
    int type = PIXEL;

    // The pixel size for PIXEL, the measured size otherwise.
    float getSize() const;
    // Classifies v: below 0 AUTO (the sizes stay), up to RATIONAL_SIZE_LIMIT a ratio,
    // anything else (larger, or not a number) pixels.
    void setSize(float v);
};
