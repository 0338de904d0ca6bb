// f12frame: a library that bench/f12.sh preloads into the real program to have it save
// its F12 picture of one chosen frame, so that pictures from two builds can be compared
// byte for byte. The program's clock (glfwGetTime) moves on only at a buffer swap, by a
// little more than 1/60 s, so every frame is stepped by exactly its 1/60 s target and
// frame N always shows the same moment of the bar. At the event poll of frame
// VELK_F12_FRAME (counted from 1) F12 goes down through the program's own key callback,
// it comes up at the next poll, and two polls later Escape ends the program as a player
// would. Depends on the dynamic linker (dlsym) and GLFW's exported functions.
#include <GLFW/glfw3.h>
#include <dlfcn.h>

#include <cstdlib>

namespace {

long swaps = 0;
long polls = 0;
GLFWwindow* keyWindow = nullptr;
GLFWkeyfun keyCallback = nullptr;

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void key(int which, int action) {
    if (keyCallback != nullptr) keyCallback(keyWindow, which, 0, action, 0);
}

}  // namespace

extern "C" double glfwGetTime() {
    // Just over one step a frame: each frame's step is cut to exactly 1/60 s, and the
    // loop never waits on a clock that does not move.
    return static_cast<double>(swaps) * (1.0 / 60.0 + 1e-9);
}

extern "C" void glfwSwapBuffers(GLFWwindow* window) {
    static const auto swap = real<void (*)(GLFWwindow*)>("glfwSwapBuffers");
    swap(window);
    ++swaps;
}

extern "C" GLFWkeyfun glfwSetKeyCallback(GLFWwindow* window, GLFWkeyfun callback) {
    static const auto set = real<GLFWkeyfun (*)(GLFWwindow*, GLFWkeyfun)>("glfwSetKeyCallback");
    keyWindow = window;
    keyCallback = callback;
    return set(window, callback);
}

extern "C" void glfwPollEvents() {
    static const auto poll = real<void (*)()>("glfwPollEvents");
    static const long frame = [] {
        const char* const text = std::getenv("VELK_F12_FRAME");
        return text != nullptr ? std::atol(text) : 0L;
    }();
    poll();
    ++polls;
    if (polls == frame) key(GLFW_KEY_F12, GLFW_PRESS);
    if (polls == frame + 1) key(GLFW_KEY_F12, GLFW_RELEASE);
    if (polls == frame + 3) key(GLFW_KEY_ESCAPE, GLFW_PRESS);
}
