// TestSupport.h: shared test helpers: catching the fatal stop as an exception,
// temporary folders, a scoped working directory and time zone, and the engine's
// process-wide state put back after a test. Depends on the engine core.
#pragma once

#include "engine/core/Config.h"
#include "engine/core/Keyboard.h"
#include "engine/core/Mouse.h"
#include "engine/core/Step.h"

#include <stdexcept>
#include <string>

namespace velk::test {

// Thrown instead of the process exit while a FatalCatcher is alive.
struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns velk::fatal into a FatalError for its lifetime (the fatal text is what()).
class FatalCatcher {
public:
    FatalCatcher();
    ~FatalCatcher();
    FatalCatcher(const FatalCatcher&) = delete;
    FatalCatcher& operator=(const FatalCatcher&) = delete;

private:
    void (*previous)(const std::string&);
};

// A fresh folder under the system's temporary folder, removed with its content.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return dir; }
    std::string file(const std::string& name) const { return dir + "/" + name; }

private:
    std::string dir;
};

// Changes the working folder for its lifetime.
class ScopedChdir {
public:
    explicit ScopedChdir(const std::string& dir);
    ~ScopedChdir();
    ScopedChdir(const ScopedChdir&) = delete;
    ScopedChdir& operator=(const ScopedChdir&) = delete;

private:
    std::string previous;
};

// Sets TZ for its lifetime; POSIX rules such as "UTC0" need no tzdata files.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::string previous;
    bool hadPrevious = false;
};

// Puts back, when it goes, the engine's process-wide state that tests change: the
// configuration, the window title, the frame clock's record and the keyboard and mouse
// singletons. A fixture that starts the engine, drives input or steps the clock holds
// one, so the tests after it find the process as it was.
class ScopedEngineState {
public:
    ScopedEngineState();
    ~ScopedEngineState();
    ScopedEngineState(const ScopedEngineState&) = delete;
    ScopedEngineState& operator=(const ScopedEngineState&) = delete;

private:
    Config config;
    std::string title;
    Step step;
    double lastTimestamp;
    double deltaTimeCorrection;
    Keyboard keyboard;
    Mouse mouse;
};

std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& text);

}  // namespace velk::test
