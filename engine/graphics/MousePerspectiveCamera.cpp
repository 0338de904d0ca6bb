#include "engine/graphics/MousePerspectiveCamera.h"

#include <algorithm>

void MousePerspectiveCamera::turn(double deltaX, double deltaY) {
    yaw -= static_cast<float>(deltaX) * sensitivity;
    pitch = std::clamp(pitch + static_cast<float>(deltaY) * sensitivity, -pitchLimit, pitchLimit);
}
