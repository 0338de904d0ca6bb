// Rectangle.h: velk::Point and velk::Rectangle (y grows upward; (x, y) is the lower left).
// Depends on Node.h.
#pragma once

#include "engine/core/Node.h"

namespace velk {

// A 2D point.
class Point : public Node {
public:
    float x;
    float y;
    Point(float x = 0.f, float y = 0.f) : x(x), y(y) {}
};

// An axis-aligned rectangle with its corner getters.
class Rectangle : public Node {
public:
    float x;
    float y;
    float width;
    float height;
    Rectangle(float x = 0.f, float y = 0.f, float width = 0.f, float height = 0.f);

    Point getTopLeft() const;
    Point getTopRight() const;
    Point getBottomLeft() const;
    Point getBottomRight() const;
};

}  // namespace velk
