// The interface root on the engine's real window, driven with xdotool on a display of
// the test's own: a slider's thumb dragged across frames sets the float it controls, and
// a button-like element clicked once clicks once. The layer is resized to the window,
// updated and drawn every frame as a screen does.
#include "engine/core/MatrixStack.h"
#include "engine/core/Mouse.h"
#include "engine/core/RenderOptions.h"
#include "engine/core/Step.h"
#include "engine/core/Velk.h"
#include "engine/ui/SliderController.h"
#include "engine/ui/UILayer.h"

#include "support/EngineWindow.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class LayerOnWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.ok()) << "Xvfb did not start";
        layer = new UILayer(0.f, 0.f, 0.f, 0.f);
        // 200 wide at (50, 100), 10 high, 0 to 100: the thumb's centre at x 50 + 2 v.
        tempo = new SliderController(layer->world, &value, 50.f, 0.f, 100.f);
        tempo->setWidth(200.f);
        layer->addChild(tempo);
        tempo->translatePhysical(50.f, 100.f, 0.f, false);
        // x 230 to 290, y 150 to 180.
        button = new NodeUI(layer->world, true);
        button->setWidth(60.f);
        button->setHeight(30.f);
        layer->addChild(button);
        button->translatePhysical(230.f, 150.f, 0.f, false);
        button->onClick = [this] { ++clicks; };
        for (int i = 0; i < 3; ++i) frame();  // the events of the window's opening
    }

    void TearDown() override { delete layer; }

    // One frame: input, the layer sized to the window and updated, then drawn.
    void frame() {
        engine.pollInput();
        velk::updateStep();
        int w = 0;
        int h = 0;
        glfwGetWindowSize(velk::window, &w, &h);
        layer->resize(0.f, static_cast<float>(w), 0.f, static_cast<float>(h));
        layer->update(&velk::step);
        glViewport(0, 0, w, h);
        glClear(GL_COLOR_BUFFER_BIT);
        MatrixStack stack;
        RenderOptions options;
        layer->render(&stack, &options);
        glfwSwapBuffers(velk::window);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    static void xdotool(const std::string& args) { velk::test::EngineWindow::xdotool(args); }

    // Moves the captured cursor by (dx, dy) window pixels (y up) in steps of at most 40
    // pixels, a frame after each.
    void moveBy(double dx, double dy) {
        while (std::fabs(dx) >= 0.5 || std::fabs(dy) >= 0.5) {
            const double sx = std::fmax(-40.0, std::fmin(40.0, dx));
            const double sy = std::fmax(-40.0, std::fmin(40.0, dy));
            // The screen's y grows downward.
            xdotool("mousemove_relative -- " + std::to_string(std::lround(sx)) + " " +
                    std::to_string(std::lround(-sy)));
            frame();
            dx -= sx;
            dy -= sy;
        }
    }

    // Moves to (x, y) and rests there until the element under it has been told.
    void moveTo(double x, double y) {
        const Mouse* m = Mouse::getInstance();
        for (int guard = 0; guard < 5 && (std::fabs(x - m->x) >= 0.5 || std::fabs(y - m->y) >= 0.5); ++guard) {
            moveBy(x - m->x, y - m->y);
        }
        ASSERT_NEAR(m->x, x, 0.5);
        ASSERT_NEAR(m->y, y, 0.5);
        frames(2);  // the ray of the resting point, then its delivery
    }

    velk::test::EngineWindow engine{320, 240};
    UILayer* layer = nullptr;
    SliderController* tempo = nullptr;
    NodeUI* button = nullptr;
    float value = -1.f;
    int clicks = 0;
};

TEST_F(LayerOnWindowTest, DraggingTheThumbSetsTheBoundValueAndAButtonClicksOnce) {
    EXPECT_FLOAT_EQ(value, 50.f);
    moveTo(150.0, 105.0);  // the thumb's centre
    EXPECT_TRUE(tempo->isHovered);

    xdotool("mousedown 1");
    frame();
    EXPECT_TRUE(tempo->isDown);
    frame();  // the drag reads the mouse from the update after the press
    EXPECT_NEAR(value, 50.f, 0.5f);
    moveBy(60.0, 0.0);
    frame();
    EXPECT_NEAR(value, 80.f, 0.5f);
    // Off the bar and beyond its end: the drag goes on, clamped.
    moveBy(120.0, 40.0);
    frame();
    EXPECT_FLOAT_EQ(value, 100.f);
    moveBy(-140.0, 0.0);  // back from the clamped 320 to 180
    frame();
    EXPECT_NEAR(value, 65.f, 0.5f);
    xdotool("mouseup 1");
    frames(2);
    EXPECT_FALSE(tempo->isDown);
    const float dropped = value;
    moveBy(-40.0, -40.0);
    frames(2);
    EXPECT_FLOAT_EQ(value, dropped) << "released: the value stays";

    moveTo(260.0, 165.0);
    EXPECT_TRUE(button->isHovered);
    xdotool("mousedown 1");
    frames(2);
    xdotool("mouseup 1");
    frames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(value, dropped);
}

}  // namespace
