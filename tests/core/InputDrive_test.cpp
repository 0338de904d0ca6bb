// Drives the engine's real window with xdotool, on a display of the test's own: on the
// shared one other tests' windows could take the focus or the clicks.
#include "engine/core/Keyboard.h"
#include "engine/core/Mouse.h"
#include "engine/core/Velk.h"

#include "support/EngineWindow.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

// Last: Xlib defines macros (None, Bool, Status) that break other headers.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace {

class InputDriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.ok()) << "Xvfb did not start";
        windowId = engine.windowId();
        for (int i = 0; i < 3; ++i) frame();  // the events of the window's opening
    }

    void frame() { engine.pollInput(); }
    static void xdotool(const std::string& args) { velk::test::EngineWindow::xdotool(args); }

    velk::test::EngineWindow engine{320, 240};
    std::string windowId;
};

TEST_F(InputDriveTest, KeysClicksAndMotionArriveInTheFrameTheyAreSent) {
    const Keyboard* k = Keyboard::getInstance();
    const Mouse* m = Mouse::getInstance();

    xdotool("keydown a");
    frame();
    EXPECT_TRUE(k->keyJustDown(GLFW_KEY_A));
    EXPECT_TRUE(k->keyDown(GLFW_KEY_A));
    frame();
    EXPECT_FALSE(k->keyJustDown(GLFW_KEY_A));
    EXPECT_TRUE(k->keyDown(GLFW_KEY_A));
    xdotool("keyup a");
    frame();
    EXPECT_TRUE(k->keyJustUp(GLFW_KEY_A));
    EXPECT_FALSE(k->keyDown(GLFW_KEY_A));

    xdotool("keydown shift");
    xdotool("key b");  // press and release land in one poll
    frame();
    EXPECT_TRUE(k->keyJustUp(GLFW_KEY_B));
    EXPECT_FALSE(k->keyJustDown(GLFW_KEY_B));
    EXPECT_TRUE(k->shift);
    EXPECT_FALSE(k->control);
    xdotool("keyup shift");
    xdotool("key c");
    frame();
    EXPECT_FALSE(k->shift);
    EXPECT_TRUE(k->keyJustUp(GLFW_KEY_C));

    xdotool("click 1");
    frame();
    EXPECT_TRUE(m->leftJustReleased());
    EXPECT_FALSE(m->leftJustPressed());
    xdotool("mousedown 3");
    frame();
    EXPECT_EQ(m->justPressed.count(GLFW_MOUSE_BUTTON_RIGHT), 1u);
    EXPECT_FALSE(m->leftJustPressed());
    xdotool("mouseup 3");
    frame();
    EXPECT_EQ(m->justReleased.count(GLFW_MOUSE_BUTTON_RIGHT), 1u);
    EXPECT_TRUE(m->buttonsDown.empty());

    // The captured cursor reports relative motion; up on the screen is up for the mouse.
    xdotool("mousemove_relative -- 20 -15");
    frame();
    const double x = m->x;
    const double y = m->y;
    xdotool("mousemove_relative -- 30 -20");
    frame();
    EXPECT_EQ(m->x, x + 30);
    EXPECT_EQ(m->y, y + 20);
}

TEST_F(InputDriveTest, FocusLossReleasesAndTheFirstClickInsideRecaptures) {
    const Keyboard* k = Keyboard::getInstance();
    const Mouse* m = Mouse::getInstance();
    const std::string root = std::to_string(DefaultRootWindow(glfwGetX11Display()));
    testing::internal::CaptureStdout();

    // Focusing the focused window sends a lost-then-gained pair: nothing changes.
    xdotool("windowfocus --sync " + windowId);
    frame();
    EXPECT_EQ(velk::windowFocus().state(), WindowFocus::State::Captured);
    EXPECT_EQ(glfwGetInputMode(velk::window, GLFW_CURSOR), GLFW_CURSOR_DISABLED);

    xdotool("windowfocus " + root);
    frame();
    EXPECT_EQ(velk::windowFocus().state(), WindowFocus::State::Released);
    EXPECT_EQ(glfwGetInputMode(velk::window, GLFW_CURSOR), GLFW_CURSOR_NORMAL);
    EXPECT_FALSE(m->active);
    xdotool("key c");  // still delivered to the window (the pointer is over it), and ignored
    frame();
    EXPECT_FALSE(k->keyJustUp(GLFW_KEY_C));

    xdotool("windowfocus --sync " + windowId);
    frame();
    EXPECT_EQ(velk::windowFocus().state(), WindowFocus::State::AwaitingClick);
    xdotool("key d");
    frame();
    EXPECT_FALSE(k->keyJustUp(GLFW_KEY_D));

    xdotool("mousemove --window " + windowId + " 100 100");
    xdotool("click 1");
    frame();
    EXPECT_EQ(velk::windowFocus().state(), WindowFocus::State::Captured);
    EXPECT_EQ(glfwGetInputMode(velk::window, GLFW_CURSOR), GLFW_CURSOR_DISABLED);
    EXPECT_TRUE(m->active);
    // The press recaptured and is lost; the release of the same click arrives.
    EXPECT_FALSE(m->leftJustPressed());
    EXPECT_TRUE(m->leftJustReleased());
    xdotool("key e");
    frame();
    EXPECT_TRUE(k->keyJustUp(GLFW_KEY_E));

    std::ostringstream expected;
    expected << static_cast<const void*>(velk::window) << " focused: 0\n"
             << static_cast<const void*>(velk::window) << " focused: 1\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected.str());
}

}  // namespace
