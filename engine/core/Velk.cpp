#include "engine/core/Velk.h"

#include "engine/core/Config.h"
#include "engine/core/Keyboard.h"
#include "engine/core/Log.h"
#include "engine/core/Mouse.h"
#include "engine/core/Platform.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

std::string velk::title = "Orvane2";
GLFWwindow* velk::window = nullptr;
FT_Library velk::freetypeLibrary = nullptr;

namespace {

std::vector<std::function<void()>> shutdownHooks;
std::vector<std::function<void()>> contextReleases;

// Runs the registered work, the last registered first, and forgets it. A piece may
// register another while running; that one waits for the next run.
void runLastFirst(std::vector<std::function<void()>>& registered) {
    std::vector<std::function<void()>> work;
    work.swap(registered);
    for (auto piece = work.rbegin(); piece != work.rend(); ++piece) (*piece)();
}

// X11 carries window sizes as 16-bit numbers.
constexpr int LARGEST_X11_WINDOW = 65535;

struct SizeLimit {
    int width;
    int height;
};

// The largest window the current context can draw: the frame buffers are window-sized
// textures and render buffers, and the viewport covers the window.
SizeLimit rendererLimit() {
    GLint texture = 0;
    GLint renderBuffer = 0;
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderBuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    const GLint side = std::min(texture, renderBuffer);
    return {std::min({side, viewport[0], LARGEST_X11_WINDOW}), std::min({side, viewport[1], LARGEST_X11_WINDOW})};
}

void refuseLargerThan(int width, int height, const SizeLimit& limit) {
    if (width <= limit.width && height <= limit.height) return;
    velk::fatal("Window size " + std::to_string(width) + "x" + std::to_string(height) +
                " is larger than the renderer can hold (at most " + std::to_string(limit.width) + "x" +
                std::to_string(limit.height) + ")");
}

// GLFW draws a window once while creating it, and a very large size (32767 or 100000 a
// side here) ends the process in there, in an X error or an assertion in xcb, before any
// check on the window could run. A window that fits the screen is safe to create and is
// checked once it exists; a larger one is checked here first, against the context of a
// small hidden window, and ends here when the renderer cannot hold it. False when even
// the hidden window cannot be created.
bool mayCreateWindow(int width, int height) {
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = primary != nullptr ? glfwGetVideoMode(primary) : nullptr;
    if (mode != nullptr && width <= mode->width && height <= mode->height) return true;
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* probe = glfwCreateWindow(1, 1, "", nullptr, nullptr);
    glfwDefaultWindowHints();
    if (probe == nullptr) return false;
    glfwMakeContextCurrent(probe);
    const SizeLimit limit = rendererLimit();
    glfwMakeContextCurrent(nullptr);
    glfwDestroyWindow(probe);
    refuseLargerThan(width, height, limit);
    return true;
}

class GlfwFocusPlatform : public WindowFocus::Platform {
public:
    bool hasFocus(GLFWwindow* window) override { return glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE; }
    void setCursorCaptured(GLFWwindow* window, bool captured) override {
        glfwSetInputMode(window, GLFW_CURSOR, captured ? GLFW_CURSOR_DISABLED : GLFW_CURSOR_NORMAL);
    }
    void installInputCallbacks(GLFWwindow* window) override {
        glfwSetKeyCallback(window, velk::keyCallback);
        glfwSetMouseButtonCallback(window, velk::mouseButtonCallback);
        glfwSetCursorPosCallback(window, velk::mousePositionCallback);
    }
    void removeInputCallbacks(GLFWwindow* window) override {
        glfwSetKeyCallback(window, nullptr);
        glfwSetMouseButtonCallback(window, nullptr);
        glfwSetCursorPosCallback(window, nullptr);
    }
    void installRecaptureCallback(GLFWwindow* window) override {
        glfwSetMouseButtonCallback(window, velk::recaptureClickCallback);
    }
    void windowSize(GLFWwindow* window, int& width, int& height) override {
        glfwGetWindowSize(window, &width, &height);
    }
    void cursorPosition(GLFWwindow* window, double& x, double& y) override { glfwGetCursorPos(window, &x, &y); }
};

}  // namespace

WindowFocus& velk::windowFocus() {
    static GlfwFocusPlatform platform;
    static WindowFocus focus(platform);
    return focus;
}

void velk::addShutdownHook(std::function<void()> hook) { shutdownHooks.push_back(std::move(hook)); }

void velk::addContextRelease(std::function<void()> release) { contextReleases.push_back(std::move(release)); }

void velk::releaseContextObjects() { runLastFirst(contextReleases); }

void velk::errorCallback(int, const char* description) {
    // One line per message, so a following fatal line starts a line of its own.
    std::fprintf(stderr, "%s\n", description);
    std::fflush(stderr);
}

void velk::windowFocusCallback(GLFWwindow* window, int focused) { windowFocus().focusEvent(window, focused); }

void velk::recaptureClickCallback(GLFWwindow* window, int, int, int) { windowFocus().recaptureEvent(window); }

GLFWwindow* velk::createWindow() {
    GLFWmonitor* monitor = config.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    // GLFW reports a size of 0 as an error but aborts on a negative one: refuse it first.
    GLFWwindow* created = nullptr;
    if (config.resolutionX < 0 || config.resolutionY < 0) {
        std::fprintf(stderr, "Negative window size %dx%d\n", config.resolutionX, config.resolutionY);
    } else if (monitor != nullptr || mayCreateWindow(config.resolutionX, config.resolutionY)) {
        // Fullscreen takes one of the monitor's video modes, whatever the size asked.
        created = glfwCreateWindow(config.resolutionX, config.resolutionY, title.c_str(), monitor, nullptr);
    }
    if (created == nullptr) {
        glfwTerminate();
        fatal("some sort of window error?");
    }
    glfwSetKeyCallback(created, keyCallback);
    glfwSetMouseButtonCallback(created, mouseButtonCallback);
    glfwSetCursorPosCallback(created, mousePositionCallback);
    glfwSetWindowFocusCallback(created, windowFocusCallback);
    glfwSetWindowPos(created, 10, 50);  // GLFW ignores it for a fullscreen window
    glfwSetInputMode(created, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    windowFocus().reset();
    return created;
}

void velk::initialize(const std::string& newTitle) {
    platform::makeFolder("data");
    platform::makeFolder("data/screenshots");
    platform::makeFolder("data/images");
    title = newTitle;
    glfwSetErrorCallback(errorCallback);
    if (glfwInit() != GLFW_TRUE) {
        std::fflush(stdout);
        std::_Exit(WINDOW_SYSTEM_EXIT_STATUS);
    }
    Config::load("data/config.json");
    window = createWindow();
    glfwMakeContextCurrent(window);

    glewExperimental = GL_TRUE;
    const GLenum glewStatus = glewInit();
    if (glewStatus != GLEW_OK) {
        std::cerr << "ERROR: " << reinterpret_cast<const char*>(glewGetErrorString(glewStatus)) << std::endl;
        fatal("the OpenGL entry points could not be loaded");
    }
    glGetError();  // GLEW's probing can leave an error behind for the first caller to trip on

    // The size the window really got (a fullscreen one has the monitor's), before the
    // engine draws into it.
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window, &width, &height);
    refuseLargerThan(width, height, rendererLimit());
    glfwSetCursorPos(window, width / 2, height / 2);

    if (FT_Init_FreeType(&freetypeLibrary) != 0) {
        freetypeLibrary = nullptr;
        std::cerr << "Couldn't initialize FreeType library\n";
        fatal("FreeType could not be initialised");
    }
    Log::info("*** Velk Initialization ***");
}

void velk::destruct() {
    // While the window's context is still current, so their GL names are deleted.
    releaseContextObjects();
    glfwTerminate();
    // From here on GLFW has nothing to report: destructors run by the hooks below ask it
    // whether a context is current (none is), which it answers with a "not initialized"
    // error that would otherwise end up on standard error at every clean exit.
    glfwSetErrorCallback(nullptr);
    window = nullptr;
    if (freetypeLibrary != nullptr) FT_Done_FreeType(freetypeLibrary);
    freetypeLibrary = nullptr;
    runLastFirst(shutdownHooks);
    Log::info("*** Velk Destruction ***");
}
