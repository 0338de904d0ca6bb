/*
 * Runs the application as a fixed-step loop: each call to performGameLoop may run one frame of
 * polling, update, draw, optional screenshot and buffer swap. Scenes live in a key-to-pointer map
 * that the Game owns. switchScene only records a request, and the loop carries it out after the
 * swap, so a scene may ask from its own update to be replaced and deleted. update also advances a
 * ten-key sequence whose completion toggles the flag that draw passes into the render options.
 */
#include "engine/scenes/Game.h"

#include "engine/core/Keyboard.h"
#include "engine/core/Log.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/Mouse.h"
#include "engine/core/RenderOptions.h"
#include "engine/core/Step.h"
#include "engine/core/Velk.h"
#include "engine/graphics/TgaWriter.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneQuillbrook.h"
#include "engine/scenes/SceneSplash.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <vector>

// cheatCodeState indexes this array, and only the entry at that index is listened for.
const int CHEAT_CODE_SEQUENCE[10] = {GLFW_KEY_UP,   GLFW_KEY_UP,    GLFW_KEY_DOWN, GLFW_KEY_DOWN,
                                     GLFW_KEY_LEFT, GLFW_KEY_RIGHT, GLFW_KEY_LEFT, GLFW_KEY_RIGHT,
                                     GLFW_KEY_B,    GLFW_KEY_A};
const char* const ORVANE2_SPLASH_KEY = "ORVANE2_SPLASH";
const char* const QUILLBROOK_SPLASH_KEY = "QUILLBROOK_SPLASH";

namespace {

std::int64_t systemCalendarTime() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Truncation toward zero; values outside int (and NaN) would make the cast undefined.
int truncateToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    // Example: 799.9f gives 799 and -0.5f gives 0, while 3e9f is clamped to the int maximum.
    return static_cast<int>(value);
}

}  // namespace

double (*Game::clock)() = glfwGetTime;
void (*Game::pollEvents)() = glfwPollEvents;
void (*Game::swapBuffers)(GLFWwindow*) = glfwSwapBuffers;
std::int64_t (*Game::calendarTime)() = systemCalendarTime;

Game::Game(std::pair<std::string, Scene*> firstScene, bool showSplashScenes)
    : lastFpsReportTime(0.0),
      showSplashScenes(showSplashScenes),
      mouse(Mouse::getInstance()),
      keyboard(Keyboard::getInstance()) {
    // Without a current context the viewport stays 0 by 0 until draw or setViewport sets it.
    if (GLFWwindow* window = glfwGetCurrentContext()) glfwGetWindowSize(window, &viewportWidth, &viewportHeight);
    lastFpsReportTime = clock();
    addScene(firstScene.first, firstScene.second);
    if (showSplashScenes) {
        auto* engineLogo = new SceneSplash(this);
        auto* makerLogo = new SceneQuillbrook(this);
        // The chain runs from the engine logo to the maker logo, then to the first scene under its
        // own key.
        engineLogo->nextSceneKey = QUILLBROOK_SPLASH_KEY;
        makerLogo->nextSceneKey = firstScene.first;
        // A first scene under a splash key is refused here (a fatal stop).
        addScene(ORVANE2_SPLASH_KEY, engineLogo);
        addScene(QUILLBROOK_SPLASH_KEY, makerLogo);
        currentSceneKey = ORVANE2_SPLASH_KEY;
        currentScene = engineLogo;
    } else {
        currentSceneKey = firstScene.first;
        currentScene = firstScene.second;
    }
}

Game::~Game() {
    for (auto& entry : scenes) delete entry.second;
    scenes.clear();
}

void Game::addScene(const std::string& key, Scene* scene) {
    // Refused rather than dropped: the scene would leak and the key name another one.
    if (!scenes.emplace(key, scene).second) velk::fatal("Scene key \"" + key + "\" is already registered");
}

void Game::performGameLoop() {
    const double now = clock();
    // Example: with a target of 0.02 s, a call 0.05 s after the last one runs one frame and keeps
    // 0.03, so the next call runs another frame even if no time has passed. A backlog drains one
    // frame per call. The first call adds the whole clock reading, since lastLoopTime starts at 0.
    accumulator += now - lastLoopTime;
    lastLoopTime = now;
    const double target = velk::step.targetFrameDuration;
    if (accumulator < target) return;
    accumulator -= target;

    velk::updateStep(clock());
    pollEvents();
    update(&velk::step);
    draw();
    if (screenshotRequested) {
        // The back buffer holds this frame only until the swap.
        screenshotRequested = false;
        saveScreenshot();
    }
    swapBuffers(velk::window);
    // The edge sets are cleared only after the frame has used them, so each press or release is
    // seen by one update only.
    keyboard->justDown.clear();
    keyboard->justUp.clear();
    mouse->justPressed.clear();
    mouse->justReleased.clear();
    isRunning = glfwWindowShouldClose(velk::window) == GLFW_FALSE;

    // Done last, after the swap, so the scene that asked for the switch has finished its update
    // and draw before it may be deleted here.
    if (switchingScene) {
        switchingScene = false;
        const auto next = scenes.find(newSceneKey);
        if (next == scenes.end()) {
            // Only reachable if the registry changed after the request: keep the scene.
            Log::warn("Scene \"" + newSceneKey + "\" vanished before the switch");
        } else {
            Scene* const nextScene = next->second;
            if (deleteOldScene) {
                // The entry is erased before the delete, so the destructor never meets the freed
                // pointer in the map.
                scenes.erase(currentSceneKey);
                delete currentScene;
            }
            currentSceneKey = newSceneKey;
            currentScene = nextScene;
        }
        newSceneKey = "";
    }
}

void Game::update(Step* step) {
    if (printFpsEnabled) printFps();
    cheatCodeJustToggled = false;
    // A key other than the awaited one is ignored rather than restarting the sequence. Example:
    // after Up, Up (state 2) the code waits for Down; releasing A at state 9 toggles the flag and
    // returns the state to 0.
    const int awaited = CHEAT_CODE_SEQUENCE[cheatCodeState];
    if (keyboard->keyJustUp(awaited)) {
        if (cheatCodeState < 9) {
            cheatCodeLastKey = awaited;
            ++cheatCodeState;
        } else {
            cheatCodeActive = !cheatCodeActive;
            cheatCodeJustToggled = true;
            cheatCodeState = 0;
        }
    }
    if (currentScene != nullptr) currentScene->update(step);
}

void Game::draw() {
    // The window size is read every frame, so the viewport follows resizing; with autoViewport
    // off, a viewport set by setViewport stays.
    if (autoViewport) {
        int width = 0;
        int height = 0;
        glfwGetWindowSize(velk::window, &width, &height);
        setViewport(0.f, 0.f, static_cast<float>(width), static_cast<float>(height));
    }
    MatrixStack matrixStack;
    VoxRenderOptions renderOptions(cheatCodeActive);
    renderOptions.blurredDepthTexture = 0;
    if (currentScene != nullptr) currentScene->render(&matrixStack, &renderOptions);
}

void Game::setViewport(float x, float y, float width, float height) {
    viewportX = truncateToInt(x);
    viewportY = truncateToInt(y);
    viewportWidth = truncateToInt(width);
    viewportHeight = truncateToInt(height);
    glViewport(viewportX, viewportY, viewportWidth, viewportHeight);
    glScissor(viewportX, viewportY, viewportWidth, viewportHeight);
}

void Game::printFps() {
    ++framesSinceReport;
    if (clock() - lastFpsReportTime >= 1.0) {
        Log::info(std::to_string(framesSinceReport) + "FPS");
        // Stepping by one second instead of resetting to the clock keeps reports on whole seconds
        // from construction. After a 2.5 s stall, the next two calls both report, the second with
        // a count of 1.
        lastFpsReportTime += 1.0;
        framesSinceReport = 0;
    }
}

void Game::switchScene(bool deleteOld, const std::string& key) {
    deleteOldScene = deleteOld;
    const bool registered = scenes.find(key) != scenes.end();
    // Example: with "menu" current, switchScene(true, "menu") is cancelled, while
    // switchScene(false, "menu") is accepted and switches to the same scene.
    if (registered && !(deleteOld && key == currentSceneKey)) {
        switchingScene = true;
        newSceneKey = key;
        Log::info("newSceneKey: " + key);
        return;
    }
    if (registered) {
        // Deleting the scene would remove the very entry the switch goes to.
        Log::warn("Scene \"" + key + "\" is the scene the switch deletes, newSceneKey is now null");
    } else {
        Log::warn("Scene \"" + key + "\" does not exist, newSceneKey is now null");
    }
    switchingScene = false;
    newSceneKey = "";
}

void Game::takeScreenshot() { screenshotRequested = true; }

std::string Game::screenshotBaseName(std::int64_t t) {
    const std::time_t seconds = static_cast<std::time_t>(t);
    std::tm local{};
    int year = 0;
    int month = 0;
    int day = 0;
    // Fails only for a time whose year does not fit an int.
    if (localtime_r(&seconds, &local) != nullptr) {
        // tm_year counts from 1900 and tm_mon from 0. Month and day are not zero-padded, so month
        // 3 gives "3", not "03". If localtime_r fails, the name begins "0-0-0".
        year = local.tm_year + 1900;
        month = local.tm_mon + 1;
        day = local.tm_mday;
    }
    return "data/screenshots/" + std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day) +
           "_" + std::to_string(t);
}

std::string Game::saveScreenshot() {
    const std::string base = screenshotBaseName(calendarTime());
    std::string path = base + ".tga";

    // The viewport, clipped to the window's frame buffer (the viewport may be larger).
    int bufferWidth = 0;
    int bufferHeight = 0;
    glfwGetFramebufferSize(velk::window, &bufferWidth, &bufferHeight);
    // long long keeps viewportX + viewportWidth from overflowing int. Example: a viewport at x -10
    // with width 820, in an 800-wide buffer, gives left 0 and right 800, so the width read is 800.
    const long long left = std::max<long long>(viewportX, 0);
    const long long bottom = std::max<long long>(viewportY, 0);
    const long long right = std::min<long long>(static_cast<long long>(viewportX) + viewportWidth, bufferWidth);
    const long long top = std::min<long long>(static_cast<long long>(viewportY) + viewportHeight, bufferHeight);
    // An empty intersection, such as a zero-sized viewport or one wholly outside the buffer, saves
    // nothing.
    if (right <= left || top <= bottom) {
        Log::error("Screenshot \"" + path + "\" not saved");
        return "";
    }
    const int width = static_cast<int>(right - left);
    const int height = static_cast<int>(top - bottom);

    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    GLint previousRead = 0;
    // The read binding is saved here and restored after the read, so the screenshot leaves the
    // caller's binding as it was.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);  // the window's back buffer
    glPixelStorei(GL_PACK_ALIGNMENT, 4);        // RGBA rows are always a multiple of 4
    glReadPixels(static_cast<GLint>(left), static_cast<GLint>(bottom), width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));

    velk::NewFileResult result = velk::writeNewTga(path, width, height, 4, pixels.data());
    // A new name is tried only while the result is Exists; any other failure ends the loop and is
    // reported below.
    for (int n = 2; result == velk::NewFileResult::Exists; ++n) {
        path = base + "_" + std::to_string(n) + ".tga";
        result = velk::writeNewTga(path, width, height, 4, pixels.data());
    }
    if (result != velk::NewFileResult::Written) {
        Log::error("Screenshot \"" + path + "\" not saved");
        return "";
    }
    Log::info("Screenshot \"" + path + "\" saved");
    return path;
}
