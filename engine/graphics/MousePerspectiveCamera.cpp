/*
 * Turns the camera from cursor motion on each update. It remembers the last cursor position and
 * only records the position on the first active update, so no jump is applied.
 */
#include "engine/graphics/MousePerspectiveCamera.h"

#include "engine/core/Mouse.h"

#include <algorithm>

void MousePerspectiveCamera::turn(double deltaX, double deltaY) {
    yaw -= static_cast<float>(deltaX) * sensitivity;
    pitch = std::clamp(pitch + static_cast<float>(deltaY) * sensitivity, -pitchLimit, pitchLimit);
}

void MousePerspectiveCamera::update(Step* step) {
    const Mouse* mouse = Mouse::getInstance();
    if (followMouse && mouse->active) {
        if (hasCursor) turn(mouse->x - lastX, mouse->y - lastY);
        lastX = mouse->x;
        lastY = mouse->y;
        hasCursor = true;
    } else {
        hasCursor = false;
    }
    PerspectiveCamera::update(step);
}
