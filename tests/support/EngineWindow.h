// EngineWindow.h: the engine started for one test as the program starts it: on a virtual
// display of the test's own (see PrivateDisplay.h), in a fresh working folder whose
// configuration asks for the given window size, with the keyboard and mouse state reset
// (and, with the configuration and the clock, put back when it goes).
// Input is driven with xdotool. Depends on velk::initialize and velk::destruct.
#pragma once

#include "support/PrivateDisplay.h"
#include "support/TestSupport.h"

#include <memory>
#include <string>

namespace velk::test {

class EngineWindow {
public:
    EngineWindow(int width, int height);
    // Shuts the engine down and leaves the working folder.
    ~EngineWindow();
    EngineWindow(const EngineWindow&) = delete;
    EngineWindow& operator=(const EngineWindow&) = delete;

    // False when the display could not be started (the engine then is not).
    bool ok() const { return started; }
    // The X window id of the engine's window, for xdotool.
    std::string windowId() const;
    // Input of one frame as the main loop sees it: the just-pressed and just-released
    // sets of the last frame emptied, then one event poll. A round trip first makes
    // sure the server has sent everything that xdotool caused before it exited.
    void pollInput();
    // velk::destruct, once (the destructor then does not run it again).
    void shutDown();
    // Runs xdotool with the arguments; a failure fails the test.
    static void xdotool(const std::string& args);

private:
    // First, so that it goes last: after the shutdown, the process is as it was.
    ScopedEngineState engineState;
    PrivateDisplay display;
    TempDir run;
    std::unique_ptr<ScopedChdir> inRun;
    bool started = false;
};

}  // namespace velk::test
