// OrthographicCamera.h: a camera that projects a box of world units, placed relative to
// the camera's world position, onto the screen, looking along +z with +y up (a larger z
// is farther away). Depends on Camera. Only the camera's position is used: turning its
// transforms does not turn the view.
#pragma once

#include "engine/graphics/Camera.h"

class OrthographicCamera : public Camera {
public:
    // World units relative to the camera: x from left to right, y from bottom to top.
    float left;
    float top;
    float bottom;
    float right;

    OrthographicCamera(float left, float right, float bottom, float top, float nearClip, float farClip);

    glm::mat4 getViewMatrix() override;
    // Empty bounds (left equal to right, bottom to top, near to far) give no usable matrix.
    glm::mat4 getProjectionMatrix() override;
};
