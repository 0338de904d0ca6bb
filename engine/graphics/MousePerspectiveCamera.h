// MousePerspectiveCamera.h: a free-look perspective camera: cursor motion turns its yaw
// and pitch targets (the eased turn is the perspective camera's), and `speed` is the
// step by which its owner moves it. Depends on PerspectiveCamera and Mouse.
#pragma once

#include "engine/graphics/PerspectiveCamera.h"

class MousePerspectiveCamera : public PerspectiveCamera {
public:
    // World units per step for whoever moves the camera (the splash scenes' arrow keys).
    float speed = 0.1f;
    // Degrees of turn per pixel of cursor motion.
    float sensitivity = 0.1f;
    // Pitch is kept within this many degrees of level, so the view never flips over.
    float pitchLimit = 89.0f;
    // While set, each update turns by the mouse's motion since the previous update.
    bool followMouse = true;

    MousePerspectiveCamera() = default;

    // Turns the targets by a cursor motion in pixels (y growing upward): moving right
    // turns right (yaw decreases), moving up looks up.
    void turn(double deltaX, double deltaY);
    // Follows the mouse while it is active (the first update after the window regains
    // the cursor only takes the position), then eases as the perspective camera does.
    void update(Step* step) override;

private:
    bool hasCursor = false;
    double lastX = 0.0;
    double lastY = 0.0;
};
