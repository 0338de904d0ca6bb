// Game.h: the application object. It owns the screens (Scene) by key, runs the
// fixed-step main loop one frame per call, updates and draws the current scene, carries
// out scene switches at the end of a frame, keeps the viewport, counts frames, saves
// screenshots on request and watches for a ten-key sequence that toggles a flag handed
// to the render pass.
// Depends on Scene, Keyboard, Mouse, Step (velk::updateStep), MatrixStack,
// RenderOptions, Log, the engine window (Velk.h), TgaWriter, GLFW and GL.
//
// The clock, the event poll, the buffer swap and the calendar time of screenshot names
// are reached through replaceable functions, so tests drive frames with fake time.
#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

struct GLFWwindow;
class Keyboard;
class Mouse;
class Scene;

// Up, Up, Down, Down, Left, Right, Left, Right, B, A; each matched on its release.
extern const int CHEAT_CODE_SEQUENCE[10];

// The keys of the logo splash scenes that a game built with splash scenes on runs
// before its first scene: the engine logo, then the maker logo.
extern const char* const ORVANE2_SPLASH_KEY;
extern const char* const QUILLBROOK_SPLASH_KEY;

class Game : public NodeUpdatable {
public:
    // Seams: glfwGetTime, glfwPollEvents, glfwSwapBuffers and the calendar time in
    // seconds since 1970 (std::time) by default.
    static double (*clock)();
    static void (*pollEvents)();
    static void (*swapBuffers)(GLFWwindow* window);
    static std::int64_t (*calendarTime)();

    double accumulator = 0.0;       // real time not yet consumed by steps
    double lastLoopTime = 0.0;      // the clock at the previous loop call
    double lastFpsReportTime;       // the clock at the last frame-rate report
    int framesSinceReport = 0;
    bool showSplashScenes;
    Mouse* mouse;                   // process-wide, not owned
    Keyboard* keyboard;             // process-wide, not owned
    bool isRunning = true;          // false once the window was asked to close
    bool printFpsEnabled = true;
    Scene* currentScene = nullptr;  // updated and drawn each frame
    std::string currentSceneKey;
    std::map<std::string, Scene*> scenes;  // owned
    bool switchingScene = false;    // a switch is pending until the end of the frame
    std::string newSceneKey;        // "" when none is pending
    bool deleteOldScene = false;    // the pending switch deletes the scene it leaves
    bool autoViewport = true;       // draw resets the viewport to the whole window
    int viewportX = 0;
    int viewportY = 0;
    int viewportWidth = 0;
    int viewportHeight = 0;
    int cheatCodeLastKey = 0;
    int cheatCodeState = 0;         // keys of the sequence matched so far, 0 to 9
    bool cheatCodeActive = false;
    bool cheatCodeJustToggled = false;  // from the completing update to the next one
    // Set by takeScreenshot; the loop saves the frame after its draw, before the swap.
    bool screenshotRequested = false;

    // Stores firstScene without calling it, so a derived game may build its first scene
    // (handing it this game) in the initialiser of this base. The viewport is the size
    // of the current GL context's window. With showSplashScenes the engine logo
    // (ORVANE2_SPLASH_KEY) runs first, then the maker logo (QUILLBROOK_SPLASH_KEY), then
    // firstScene; each logo scene is deleted when it hands over. Those need the GL
    // context, and a first scene under one of their keys is a fatal stop naming it.
    Game(std::pair<std::string, Scene*> firstScene, bool showSplashScenes);
    // Deletes every scene, in key order.
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One call of the main loop: performs a frame when a step's time has accumulated
    // (the first call always does), at most one per call; never sleeps.
    void performGameLoop();
    // The frame-rate counter, one step of the key sequence, then the current scene.
    void update(Step* step) override;
    // Viewport, fresh pass records, then the current scene's render.
    virtual void draw();
    // Truncates into the viewport fields and sets the GL viewport and scissor box.
    virtual void setViewport(float x, float y, float width, float height);
    // Counts a frame; once a second hands "<count>FPS" to Log::info.
    void printFps();
    // Requests a switch, carried out at the end of the frame. An unknown key, or the key
    // of the scene the switch would delete, cancels any request of the frame.
    void switchScene(bool deleteOldScene, const std::string& key);
    // Requests a screenshot of this frame (the back buffer is read after the draw).
    void takeScreenshot();
    // Reads the viewport (clipped to the window's frame buffer) from the back buffer and
    // writes it to a new TGA file under "data/screenshots/": a name already taken gets
    // "_2", "_3", ... before ".tga". A failure is the "not saved" error. Returns the path
    // written, "" when nothing was.
    std::string saveScreenshot();
    // Registers scene under key; a key already in use is a fatal stop naming it.
    void addScene(const std::string& key, Scene* scene);

    // "data/screenshots/<year>-<month>-<day>_<t>" (without ".tga") from the local date
    // of t seconds since 1970.
    static std::string screenshotBaseName(std::int64_t t);
};
