#include "engine/core/Mouse.h"
#include "engine/core/Velk.h"
#include "support/TestSupport.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A hidden 800 x 600 window stands for the engine's window: the mouse reads its size.
class MouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(glfwInit(), GLFW_TRUE) << "needs the virtual display";
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);  // no GL needed: a context costs a second
        velk::window = glfwCreateWindow(800, 600, "mouse test", nullptr, nullptr);
        glfwDefaultWindowHints();
        ASSERT_NE(velk::window, nullptr);
        *Mouse::getInstance() = Mouse();
    }
    void TearDown() override {
        glfwTerminate();
        velk::window = nullptr;
    }
    velk::test::ScopedEngineState engineState;
};

TEST_F(MouseTest, RelativeMotionIsClampedToTheWindowWithYUp) {
    // Raw positions in the library's coordinates (y down from the top).
    const struct {
        double rawX, rawY;
        double x, y;
    } motion[] = {
        {0, 600, 0, 0},           // the bottom left corner
        {100, 500, 100, 100},     // y grows upward
        {1100, 500, 800, 100},    // stops at the right edge
        {1050, 500, 750, 100},    // moving back from beyond the edge moves at once
        {1050, -1000, 750, 600},  // stops at the top
        {1050, 0, 750, 0},        // 1600 down from beyond the top: stops at the bottom
        {1060, 10, 760, 0},       // and stays there while the raw value still lies below
        {1060, -10, 760, 20},
        {NAN, -10, 0, 20},        // a value that is not a number becomes 0
        {-90, -10, 0, 20},        // measured from the stored NaN: 0 again
        {-40, -10, 50, 20},
    };
    const Mouse* m = Mouse::getInstance();
    for (const auto& row : motion) {
        velk::mousePositionCallback(velk::window, row.rawX, row.rawY);
        EXPECT_EQ(m->x, row.x) << "raw " << row.rawX << ", " << row.rawY;
        EXPECT_EQ(m->y, row.y) << "raw " << row.rawX << ", " << row.rawY;
    }
}

TEST_F(MouseTest, MotionWhileInactiveIsIgnoredAndMeasuredFromTheLastRawValue) {
    Mouse* m = Mouse::getInstance();
    velk::mousePositionCallback(velk::window, 200, 400);  // raw (200, 200): mouse at (200, 200)
    m->active = false;
    velk::mousePositionCallback(velk::window, 500, 100);
    EXPECT_EQ(m->x, 200);
    EXPECT_EQ(m->y, 200);
    EXPECT_EQ(m->lastRawX, 200);
    EXPECT_EQ(m->lastRawY, 200);
    m->active = true;
    velk::mousePositionCallback(velk::window, 210, 380);  // +10 right, 20 up from the stored raw value
    EXPECT_EQ(m->x, 210);
    EXPECT_EQ(m->y, 220);
}

TEST_F(MouseTest, ButtonEdgesOfOnePoll) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> events;  // button, action
        bool leftJustPressed, leftJustReleased, leftDown;
        bool rightDown;
    } table[] = {
        {"press and release in one poll leave only the release",
         {{GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS}, {GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE}}, false, true, false, false},
        {"a left press", {{GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS}}, true, false, true, false},
        {"a right press is not the left one", {{GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS}}, false, false, false, true},
        {"a release without a press", {{GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE}}, false, true, false, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        *Mouse::getInstance() = Mouse();
        for (const auto& e : row.events) velk::mouseButtonCallback(velk::window, e.first, e.second, 0);
        const Mouse* m = Mouse::getInstance();
        EXPECT_EQ(m->leftJustPressed(), row.leftJustPressed);
        EXPECT_EQ(m->leftJustReleased(), row.leftJustReleased);
        EXPECT_EQ(m->buttonsDown.count(GLFW_MOUSE_BUTTON_LEFT) != 0, row.leftDown);
        EXPECT_EQ(m->buttonsDown.count(GLFW_MOUSE_BUTTON_RIGHT) != 0, row.rightDown);
    }
}

}  // namespace
