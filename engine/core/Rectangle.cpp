/*
 * Derives the four corners of a rectangle from its lower-left origin and its size, with y growing
 * upward.
 */
#include "engine/core/Rectangle.h"

velk::Rectangle::Rectangle(float x, float y, float width, float height)
    : x(x), y(y), width(width), height(height) {}

// Example: x 2, y 3, width 4, height 5 gives a top left of (2, 8).
velk::Point velk::Rectangle::getTopLeft() const { return Point(x, y + height); }
velk::Point velk::Rectangle::getTopRight() const { return Point(x + width, y + height); }
velk::Point velk::Rectangle::getBottomLeft() const { return Point(x, y); }
velk::Point velk::Rectangle::getBottomRight() const { return Point(x + width, y); }
