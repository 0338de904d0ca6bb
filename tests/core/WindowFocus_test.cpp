#include "engine/core/Mouse.h"
#include "engine/core/WindowFocus.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands for the window system: holds the focus, the cursor mode, which callbacks are
// installed and where the cursor is, and logs every operation the focus handling asks for.
class FakePlatform : public WindowFocus::Platform {
public:
    enum class Callbacks { Input, None, Recapture };

    bool focused = true;
    bool captured = true;
    Callbacks callbacks = Callbacks::Input;
    int width = 800, height = 600;
    double cursorX = 400, cursorY = 300;
    std::vector<std::string> calls;

    bool hasFocus(GLFWwindow*) override { return focused; }
    void setCursorCaptured(GLFWwindow*, bool c) override {
        captured = c;
        calls.push_back(c ? "capture" : "free");
    }
    void installInputCallbacks(GLFWwindow*) override {
        callbacks = Callbacks::Input;
        calls.push_back("input callbacks");
    }
    void removeInputCallbacks(GLFWwindow*) override {
        callbacks = Callbacks::None;
        calls.push_back("no callbacks");
    }
    void installRecaptureCallback(GLFWwindow*) override {
        callbacks = Callbacks::Recapture;
        calls.push_back("recapture callback");
    }
    void windowSize(GLFWwindow*, int& w, int& h) override {
        w = width;
        h = height;
    }
    void cursorPosition(GLFWwindow*, double& x, double& y) override {
        x = cursorX;
        y = cursorY;
    }
};

using State = WindowFocus::State;
using Callbacks = FakePlatform::Callbacks;
GLFWwindow* const WINDOW = reinterpret_cast<GLFWwindow*>(0x5eed);

class WindowFocusTest : public ::testing::Test {
protected:
    void SetUp() override { *Mouse::getInstance() = Mouse(); }

    // The window system moves the focus and then reports it.
    void focusTo(bool focused) {
        platform.focused = focused;
        focus.focusEvent(WINDOW, focused ? 1 : 0);
    }
    void clickAt(double x, double y) {
        platform.cursorX = x;
        platform.cursorY = y;
        focus.recaptureEvent(WINDOW);
    }
    // The observable state must match the state machine's own.
    void expectState(State state) {
        EXPECT_EQ(focus.state(), state);
        const bool captured = state == State::Captured;
        EXPECT_EQ(platform.captured, captured);
        EXPECT_EQ(Mouse::getInstance()->active, captured);
        const Callbacks expected = state == State::Captured   ? Callbacks::Input
                                   : state == State::Released ? Callbacks::None
                                                              : Callbacks::Recapture;
        EXPECT_EQ(platform.callbacks, expected);
    }

    velk::test::ScopedEngineState engineState;
    FakePlatform platform;
    WindowFocus focus{platform};
};

TEST_F(WindowFocusTest, LoseGainAndClickMoveThroughTheStates) {
    testing::internal::CaptureStdout();
    expectState(State::Captured);
    focusTo(false);
    expectState(State::Released);
    focusTo(true);
    expectState(State::AwaitingClick);
    focusTo(false);  // lost again while waiting for the click
    expectState(State::Released);
    focusTo(true);
    clickAt(400, 300);
    expectState(State::Captured);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "0x5eed focused: 0\n0x5eed focused: 1\n0x5eed focused: 0\n0x5eed focused: 1\n");
}

TEST_F(WindowFocusTest, OnlyAClickInsideTheWindowRecaptures) {
    const struct {
        double x, y;
        bool recaptures;
    } clicks[] = {
        {0, 0, true},      {800, 600, true},  {800, 0, true},    {0, 600, true}, {400, 300, true},
        {-0.5, 300, false}, {800.5, 300, false}, {400, -1, false}, {400, 601, false},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(testing::Message() << "click at " << click.x << ", " << click.y);
        focus.reset();
        platform = FakePlatform();
        *Mouse::getInstance() = Mouse();
        testing::internal::CaptureStdout();
        focusTo(false);
        focusTo(true);
        clickAt(click.x, click.y);
        testing::internal::GetCapturedStdout();
        expectState(click.recaptures ? State::Captured : State::AwaitingClick);
    }
}

TEST_F(WindowFocusTest, ARepeatedFocusStateChangesNothing) {
    testing::internal::CaptureStdout();
    // The pair the window system sends after opening the window: it keeps the focus.
    focus.focusEvent(WINDOW, 0);
    focus.focusEvent(WINDOW, 1);
    focus.focusEvent(WINDOW, 1);
    expectState(State::Captured);
    EXPECT_TRUE(platform.calls.empty());
    // A button event while captured is no recapture click.
    clickAt(10, 10);
    EXPECT_TRUE(platform.calls.empty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    focusTo(false);
    platform.calls.clear();
    focus.focusEvent(WINDOW, 0);  // a second loss
    expectState(State::Released);
    // An explicit focus change to the window sends a pair too: the stale loss already
    // finds the window focused, which is the one real change; the gain repeats it.
    platform.focused = true;
    focus.focusEvent(WINDOW, 0);
    focus.focusEvent(WINDOW, 1);
    expectState(State::AwaitingClick);
    platform.calls.clear();
    focus.focusEvent(WINDOW, 0);
    focus.focusEvent(WINDOW, 1);
    expectState(State::AwaitingClick);
    EXPECT_TRUE(platform.calls.empty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "0x5eed focused: 0\n0x5eed focused: 1\n");
}

}  // namespace
