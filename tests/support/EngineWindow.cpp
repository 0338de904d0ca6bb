/*
 * Starts the engine on the test display inside a scratch run folder, with a config asking for the
 * given resolution, and wipes keyboard and mouse state; shutDown or the destructor ends it once.
 * pollInput runs one input poll, and xdotool drives the display from outside.
 */
#include "support/EngineWindow.h"

#include "engine/core/Keyboard.h"
#include "engine/core/Mouse.h"
#include "engine/core/Velk.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

// Last: Xlib defines macros (None, Bool, Status) that break other headers.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace velk::test {

EngineWindow::EngineWindow(int width, int height) {
    // Without a display name nothing starts and started stays false, so shutDown has nothing to
    // end.
    if (display.name().empty()) return;
    inRun = std::make_unique<ScopedChdir>(run.path());
    std::filesystem::create_directory("data");
    writeWholeFile("data/config.json", "{\"resolution\": {\"x\": " + std::to_string(width) +
                                           ", \"y\": " + std::to_string(height) + "}}");
    velk::initialize("Tamboro");
    *Keyboard::getInstance() = Keyboard();
    *Mouse::getInstance() = Mouse();
    started = true;
}

EngineWindow::~EngineWindow() { shutDown(); }

void EngineWindow::shutDown() {
    // The started flag makes a second call, such as the destructor's after an explicit shutDown,
    // do nothing.
    if (started) velk::destruct();
    started = false;
}

std::string EngineWindow::windowId() const { return std::to_string(glfwGetX11Window(velk::window)); }

void EngineWindow::pollInput() {
    Keyboard* k = Keyboard::getInstance();
    Mouse* m = Mouse::getInstance();
    // The just-changed sets are cleared first so they hold only this poll's events.
    k->justDown.clear();
    k->justUp.clear();
    m->justPressed.clear();
    m->justReleased.clear();
    // Waits until the X server has handled every earlier request, so events it sent are queued
    // before GLFW reads them.
    XSync(glfwGetX11Display(), False);
    glfwPollEvents();
}

void EngineWindow::xdotool(const std::string& args) {
    // A nonzero exit status fails the test, naming the arguments.
    EXPECT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
}

}  // namespace velk::test
