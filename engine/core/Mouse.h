// Mouse.h: the process-wide mouse state filled by the windowing library's button and
// cursor callbacks. Depends on Velk.h for the window whose size bounds the cursor.
#pragma once

#include <map>

struct GLFWwindow;

// Buttons held, pressed and released since the last clearing, and a cursor position in
// window pixels with the origin at the bottom left. The cursor is captured, so the
// position follows relative motion and stops at the window's edges.
class Mouse {
public:
    // Created on the first call and never deleted.
    static Mouse* getInstance();

    // False while the window has lost focus; motion is then ignored.
    bool active = true;
    std::map<int, int> buttonsDown;
    std::map<int, int> justPressed;
    std::map<int, int> justReleased;
    // Last raw position reported (y already flipped upward).
    double lastRawX = 0.0;
    double lastRawY = 0.0;
    double x = 0.0;
    double y = 0.0;

    void mouseDownListener(int button);
    // A release also withdraws a press of the same poll: only the release is seen.
    void mouseUpListener(int button);
    // Moves by the difference from the last raw position, kept within velk::window.
    void mousePositionListener(double rawX, double rawY);

    bool leftJustPressed() const;
    bool leftJustReleased() const;
};

namespace velk {
void mouseButtonCallback(GLFWwindow* window, int button, int action, int mods);
// Flips the library's downward y so that y grows upward from the bottom of velk::window.
void mousePositionCallback(GLFWwindow* window, double x, double y);
}  // namespace velk
