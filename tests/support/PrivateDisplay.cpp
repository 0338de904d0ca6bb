/*
 * Starts an Xvfb of the test's own through xvfb.sh, with its state in a TempDir, reads the display
 * name the script writes there and points DISPLAY at it; the destructor stops it and puts DISPLAY
 * back or unsets it.
 */
#include "support/PrivateDisplay.h"

#include <cstdlib>

namespace velk::test {

namespace {
const std::string SCRIPT = VELK_SOURCE_DIR "/tests/support/xvfb.sh";
}

PrivateDisplay::PrivateDisplay(const std::string& extraArguments) {
    if (const char* current = std::getenv("DISPLAY")) {
        previous = current;
        hadPrevious = true;
    }
    const std::string start = "sh '" + SCRIPT + "' start '" + state.path() + "' " + extraArguments + " >/dev/null";
    // On failure the name stays empty and DISPLAY is left untouched, so name() reports that Xvfb
    // did not start.
    if (std::system(start.c_str()) != 0) return;
    display = readWholeFile(state.file("display"));
    while (!display.empty() && (display.back() == '\n' || display.back() == ' ')) display.pop_back();
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
}

PrivateDisplay::~PrivateDisplay() {
    std::system(("sh '" + SCRIPT + "' stop '" + state.path() + "'").c_str());
    if (hadPrevious) {
        setenv("DISPLAY", previous.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

}  // namespace velk::test
