/*
 * Implements the test helpers as scoped guards: each constructor records the process state it
 * changes (the fatal handler, the working folder, TZ, the engine's globals and input singletons)
 * and its destructor puts it back. TempDirs register their folders in a set, so that the fatal
 * handler installed at static initialization can remove them when a death test's child stops
 * without running destructors.
 */
#include "support/TestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Velk.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <stdlib.h>
#include <unistd.h>

namespace velk::test {

namespace {
void throwFatal(const std::string& text) { throw FatalError(text); }

// The folders of the TempDirs alive in this process. A death test's child ends through the
// fatal stop, which runs no destructors: the process's own handler removes them first.
// FatalCatcher puts that handler back when it goes.
std::set<std::string>& liveTempDirs() {
    static std::set<std::string> dirs;
    return dirs;
}

void removeLiveTempDirs(const std::string&) {
    std::error_code ignored;
    for (const std::string& dir : liveTempDirs()) std::filesystem::remove_all(dir, ignored);
}

// Evaluated during static initialization, so the removal handler is in place before any test runs
// and is the handler that a FatalCatcher saves and later restores.
const bool removalInstalled = velk::setFatalHandler(&removeLiveTempDirs) == nullptr;
}  // namespace

FatalCatcher::FatalCatcher() : previous(velk::setFatalHandler(&throwFatal)) {}
FatalCatcher::~FatalCatcher() { velk::setFatalHandler(previous); }

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velk-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place and creates the folder, hence the writable data()
    // buffer.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
    liveTempDirs().insert(dir);
}

TempDir::~TempDir() {
    liveTempDirs().erase(dir);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

// The old folder is read in the initializer list, before current_path changes it.
ScopedChdir::ScopedChdir(const std::string& dir) : previous(std::filesystem::current_path().string()) {
    std::filesystem::current_path(dir);
}

ScopedChdir::~ScopedChdir() {
    std::error_code ignored;
    // The non-throwing overload, so the destructor does not throw when the old folder is gone.
    std::filesystem::current_path(previous, ignored);
}

ScopedTimeZone::ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) {
        previous = old;
        hadPrevious = true;
    }
    setenv("TZ", zone, 1);
    // tzset makes the C time functions reread TZ now instead of keeping the zone they cached.
    tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
    hadPrevious ? setenv("TZ", previous.c_str(), 1) : unsetenv("TZ");
    tzset();
}

ScopedEngineState::ScopedEngineState()
    : config(velk::config),
      title(velk::title),
      step(velk::step),
      lastTimestamp(velk::lastTimestamp),
      deltaTimeCorrection(velk::deltaTimeCorrection),
      keyboard(*Keyboard::getInstance()),
      mouse(*Mouse::getInstance()) {}

ScopedEngineState::~ScopedEngineState() {
    velk::config = config;
    velk::title = title;
    velk::step = step;
    velk::lastTimestamp = lastTimestamp;
    velk::deltaTimeCorrection = deltaTimeCorrection;
    *Keyboard::getInstance() = keyboard;
    *Mouse::getInstance() = mouse;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeWholeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace velk::test
