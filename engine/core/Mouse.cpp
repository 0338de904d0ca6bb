/*
 * Tracks mouse buttons and a cursor position from the window's callbacks in the singleton. The
 * position callback flips y upward by the window height. mousePositionListener moves the kept
 * position by the change in raw coordinates, clamped to the window.
 */
#include "engine/core/Mouse.h"

#include "engine/core/Velk.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

namespace {

void windowSize(int& width, int& height) {
    width = 0;
    height = 0;
    if (velk::window != nullptr) glfwGetWindowSize(velk::window, &width, &height);
}

double clampToRange(double value, double high) {
    // NaN falls back to 0, since std::clamp would pass it through.
    if (std::isnan(value)) return 0.0;
    return std::clamp(value, 0.0, high);
}

}  // namespace

Mouse* Mouse::getInstance() {
    static Mouse* const instance = new Mouse();  // lives until the process ends
    return instance;
}

void Mouse::mouseDownListener(int button) {
    justPressed[button] = button;
    buttonsDown[button] = button;
}

void Mouse::mouseUpListener(int button) {
    justReleased[button] = button;
    buttonsDown.erase(button);
    justPressed.erase(button);
}

void Mouse::mousePositionListener(double rawX, double rawY) {
    if (!active) return;
    int width = 0;
    int height = 0;
    windowSize(width, height);
    // With width 800, x at 790 and a raw move of +20, the sum 810 is clamped to 800. lastRawX
    // still advances, so moving back leaves the edge at once.
    x = clampToRange(rawX + x - lastRawX, width);
    lastRawX = rawX;
    y = clampToRange(rawY + y - lastRawY, height);
    lastRawY = rawY;
}

bool Mouse::leftJustPressed() const { return justPressed.count(GLFW_MOUSE_BUTTON_LEFT) != 0; }

bool Mouse::leftJustReleased() const { return justReleased.count(GLFW_MOUSE_BUTTON_LEFT) != 0; }

void velk::mouseButtonCallback(GLFWwindow*, int button, int action, int) {
    Mouse* mouse = Mouse::getInstance();
    if (action == GLFW_PRESS) {
        mouse->mouseDownListener(button);
    } else if (action == GLFW_RELEASE) {
        mouse->mouseUpListener(button);
    }
}

void velk::mousePositionCallback(GLFWwindow*, double x, double y) {
    Mouse* mouse = Mouse::getInstance();
    int width = 0;
    int height = 0;
    windowSize(width, height);
    // With height 600, a library y of 100 becomes 500; without a window the height is 0.
    mouse->mousePositionListener(x, height - y);
}
