/*
 * Runs the focus state machine through Platform: focusEvent acts only when the actual focus
 * differs from the last one seen, a loss freeing the cursor and input callbacks (Released) and a
 * gain leaving only the recapture callback (AwaitingClick); recaptureEvent goes back to Captured
 * on a button event inside the window.
 */
#include "engine/core/WindowFocus.h"

#include "engine/core/Mouse.h"

#include <iostream>

WindowFocus::WindowFocus(Platform& platform) : platform(platform) {}

void WindowFocus::reset() {
    current = State::Captured;
    focused = true;
}

void WindowFocus::focusEvent(GLFWwindow* window, int) {
    // The reported value can be stale: in a lost-then-gained pair the window already
    // holds the focus again when the loss is handled.
    const bool nowFocused = platform.hasFocus(window);
    // In a lost-then-gained pair while focused, both events find the focus unchanged and return
    // here.
    if (nowFocused == focused) return;
    focused = nowFocused;
    std::cout << static_cast<const void*>(window) << " focused: " << (focused ? 1 : 0) << std::endl;
    if (focused) {
        platform.installRecaptureCallback(window);
        current = State::AwaitingClick;
    } else {
        platform.setCursorCaptured(window, false);
        platform.removeInputCallbacks(window);
        Mouse::getInstance()->active = false;
        current = State::Released;
    }
}

void WindowFocus::recaptureEvent(GLFWwindow* window) {
    if (current != State::AwaitingClick) return;
    int width = 0;
    int height = 0;
    platform.windowSize(window, width, height);
    double x = 0.0;
    double y = 0.0;
    platform.cursorPosition(window, x, y);
    // With an 800 x 600 window, a cursor at (800, 600) still captures; one at (801, 10) leaves the
    // state AwaitingClick.
    if (x < 0.0 || x > width || y < 0.0 || y > height) return;
    platform.setCursorCaptured(window, true);
    platform.installInputCallbacks(window);
    Mouse::getInstance()->active = true;
    current = State::Captured;
}
