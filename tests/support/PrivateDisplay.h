// PrivateDisplay.h: a virtual display for one test alone. Tests that show a window and
// depend on its focus (the cursor, xdotool input) run on one, since the windows of other
// tests on the shared display take the focus. Depends on tests/support/xvfb.sh.
#pragma once

#include "support/TestSupport.h"

#include <string>

namespace velk::test {

// Starts Xvfb and points DISPLAY at it for its lifetime.
class PrivateDisplay {
public:
    // extraArguments: more Xvfb options, as shell words (for example "-extension GLX").
    explicit PrivateDisplay(const std::string& extraArguments = "");
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    // The display's name (":N"), empty when Xvfb did not start.
    const std::string& name() const { return display; }

private:
    TempDir state;
    std::string display;
    std::string previous;
    bool hadPrevious = false;
};

}  // namespace velk::test
