/*
 * Records key presses and releases from the window's key callback into the singleton's sets, which
 * keyDown, keyJustDown and keyJustUp then query.
 */
#include "engine/core/Keyboard.h"

#include <GLFW/glfw3.h>

Keyboard* Keyboard::getInstance() {
    static Keyboard* const instance = new Keyboard();  // lives until the process ends
    return instance;
}

void Keyboard::keyDownListener(int key) {
    justDown[key] = key;
    keysDown[key] = key;
}

void Keyboard::keyUpListener(int key) {
    justUp[key] = key;
    keysDown.erase(key);
    // A press and a release in the same poll leave only the release, so keyJustDown stays false
    // for that frame.
    justDown.erase(key);
}

bool Keyboard::keyDown(int key) const { return justDown.count(key) != 0 || keysDown.count(key) != 0; }

bool Keyboard::keyJustDown(int key) const { return justDown.count(key) != 0; }

bool Keyboard::keyJustUp(int key) const { return justUp.count(key) != 0; }

void velk::keyCallback(GLFWwindow*, int key, int, int action, int mods) {
    Keyboard* keyboard = Keyboard::getInstance();
    keyboard->shift = (mods & GLFW_MOD_SHIFT) != 0;
    keyboard->control = (mods & GLFW_MOD_CONTROL) != 0;
    keyboard->alt = (mods & GLFW_MOD_ALT) != 0;
    keyboard->super = (mods & GLFW_MOD_SUPER) != 0;
    // Repeat events update the modifiers but change no set.
    if (action == GLFW_PRESS) {
        keyboard->keyDownListener(key);
    } else if (action == GLFW_RELEASE) {
        keyboard->keyUpListener(key);
    }
}
