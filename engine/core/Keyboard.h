// Keyboard.h: the process-wide keyboard state filled by the windowing library's key
// callback during the event poll. Depends on nothing (GLFW's key codes and actions).
#pragma once

#include <map>

struct GLFWwindow;

// Keys held down, pressed and released since the last clearing, and the modifiers of the
// last key event. The main loop empties justDown and justUp after every frame.
class Keyboard {
public:
    // Created on the first call and never deleted.
    static Keyboard* getInstance();

    // Sets map a code to itself; only membership matters.
    std::map<int, int> keysDown;
    std::map<int, int> justDown;
    std::map<int, int> justUp;
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool super = false;

    void keyDownListener(int key);
    // A release also withdraws a press of the same poll: only the release is seen.
    void keyUpListener(int key);

    // Pressed this frame or held.
    bool keyDown(int key) const;
    bool keyJustDown(int key) const;
    bool keyJustUp(int key) const;
};

namespace velk {
// Key callback of the window: modifiers from every event (repeats too), then press or release.
void keyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
}  // namespace velk
