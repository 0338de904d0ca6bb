// Velk.h: engine start-up and shutdown: folders, GLFW, configuration, the one window with
// its GL context, GLEW and FreeType, and the window's callbacks.
// Depends on Config.h, Keyboard.h, Mouse.h, WindowFocus.h, Platform.h, GLFW, GLEW, FreeType.
#pragma once

#include "engine/core/WindowFocus.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <functional>
#include <string>

struct GLFWwindow;

namespace velk {

// Exit status when the windowing library cannot start.
constexpr int WINDOW_SYSTEM_EXIT_STATUS = 1;

// The window title; replaced by the argument of initialize.
extern std::string title;
// The only window of the process; null before initialize and after destruct.
extern GLFWwindow* window;
// Used by every font; null before initialize and after destruct.
extern FT_Library freetypeLibrary;

// Start-up, once, before anything touches the window, GL or fonts. Ends the program
// with WINDOW_SYSTEM_EXIT_STATUS when GLFW cannot start, and with the fatal stop when
// the window, GLEW or FreeType cannot be had or the window is larger than the renderer
// can hold. The GL context is current afterwards.
void initialize(const std::string& title);
// Creates the window from velk::config: fullscreen on the primary monitor or windowed,
// at (10, 50), with the input and focus callbacks and the cursor captured. A windowed
// size larger than the screen is first checked against what the renderer can hold.
GLFWwindow* createWindow();
// Shutdown, once, last: the context's objects, GLFW, FreeType, then the shutdown hooks
// (the sound device).
void destruct();

// Work that destruct runs after closing GLFW and FreeType, the last registered first.
// Subsystems above the core register their own teardown here (the audio subsystem
// closes its device and context) when they open what needs closing; destruct forgets
// a hook once it has run.
void addShutdownHook(std::function<void()> hook);

// Objects that statics keep and that belong to the GL context (the elements' shared
// shaders, the axis gizmo): their owners register here how to give them back when they
// build them. releaseContextObjects runs those releases, the last registered first, and
// forgets them; the owners build anew in the next context. Whoever destroys a context
// calls it first, while that context is still current: destruct does, and so do the
// tests' own contexts.
void addContextRelease(std::function<void()> release);
void releaseContextObjects();

// Callbacks given to GLFW.
void errorCallback(int error, const char* description);
void windowFocusCallback(GLFWwindow* window, int focused);
void recaptureClickCallback(GLFWwindow* window, int button, int action, int mods);

// The focus handling of the engine's window.
WindowFocus& windowFocus();

}  // namespace velk
