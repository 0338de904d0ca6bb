// PerspectiveCamera.h: the 3D camera of scenes. Its orientation eases toward the target
// set by yaw and pitch on every update, and it looks at a spot one unit ahead of itself.
// Depends on Camera, Step (the frame's delta correction) and, for the aspect ratio, the
// client size of velk::window (Velk.h), read at every projection.
#pragma once

#include "engine/graphics/Camera.h"

class PerspectiveCamera : public Camera {
public:
    // Share of the remaining arc toward the target covered per full-rate frame.
    float interpolationFactor = 0.15f;
    // The child transform's orientation at the start of the latest update.
    glm::quat lastOrientation{1.0f, 0.0f, 0.0f, 0.0f};
    // World position plus forward direction, refreshed by every update.
    glm::vec3 lookAtSpot{0.0f};
    // Added to the look-at spot when the view is built.
    glm::vec3 lookAtOffset{0.0f};

    // Reads the client size of the window that the projection's aspect ratio follows.
    using WindowSizeReader = void (*)(unsigned& width, unsigned& height);
    // velk::window's client size by default (0 by 0 before start-up); tests put a
    // fixed size in its place.
    static WindowSizeReader windowSizeReader;

    PerspectiveCamera() = default;

    glm::mat4 getViewMatrix() override;
    // The aspect ratio is the window's at the moment of the call; a window without area
    // (width or height 0, as when minimised) gets aspect 1 instead of a broken matrix.
    glm::mat4 getProjectionMatrix() override;
    // Eases the orientation toward calcOrientation(), refreshes the rotated vectors and
    // the look-at spot, then updates the content.
    void update(Step* step) override;
};

namespace velk {

// GLM's spherical interpolation from a to b by t: along the shorter arc, and linear
// (not normalised) when the two are nearly equal.
glm::quat slerp(const glm::quat& a, glm::quat b, float t);

}  // namespace velk
