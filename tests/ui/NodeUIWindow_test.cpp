// An element on the engine's real window, clicked with xdotool on a display of the
// test's own: the button edges come from the window's callbacks and the picking ray is
// cast through the captured cursor's position, one frame behind as the interface root
// casts it.
#include "engine/core/Mouse.h"
#include "engine/core/Step.h"
#include "engine/core/Velk.h"
#include "engine/physics/BulletWorld.h"
#include "engine/ui/NodeUI.h"

#include "support/EngineWindow.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class ElementOnWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.ok()) << "Xvfb did not start";
        world = new BulletWorld(glm::vec3(0.f, -9.8f, 0.f));
        root = new NodeUI(world, false);
        button = new NodeUI(world, true);
        button->setWidth(100.f);
        button->setHeight(60.f);
        root->addChild(button);
        button->translatePhysical(110.f, 90.f, 0.f, false);  // x 110 to 210, y 90 to 150
        button->onMouseDown = [this] { ++downs; };
        button->onClick = [this] { ++clicks; };
        button->onMouseOut = [this] { ++outs; };
        for (int i = 0; i < 3; ++i) frame();  // the events of the window's opening
    }

    void TearDown() override { delete root; }

    // One frame: the input, the update, then this frame's picking ray.
    void frame() {
        engine.pollInput();
        const Mouse* m = Mouse::getInstance();
        velk::updateStep();
        root->update(&velk::step);
        const auto x = static_cast<float>(m->x);
        const auto y = static_cast<float>(m->y);
        button->hitThisFrame = button->rayHits(btVector3(x, y, -1000.f), btVector3(x, y, 1000.f));
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    static void xdotool(const std::string& args) { velk::test::EngineWindow::xdotool(args); }

    // Moves the captured cursor to (x, y) in window pixels (y up) in steps of at most 40
    // pixels, a frame after each: the pointer never leaves the window.
    void moveTo(double x, double y) {
        const Mouse* m = Mouse::getInstance();
        for (int guard = 0; guard < 20; ++guard) {
            const double dx = std::fmax(-40.0, std::fmin(40.0, x - m->x));
            const double dy = std::fmax(-40.0, std::fmin(40.0, y - m->y));
            if (std::fabs(dx) < 0.5 && std::fabs(dy) < 0.5) break;
            // The screen's y grows downward.
            xdotool("mousemove_relative -- " + std::to_string(std::lround(dx)) + " " + std::to_string(std::lround(-dy)));
            frame();
        }
        frames(3);  // the ray of the last position, then its delivery
    }

    velk::test::EngineWindow engine{320, 240};
    BulletWorld* world = nullptr;
    NodeUI* root = nullptr;
    NodeUI* button = nullptr;
    int downs = 0;
    int clicks = 0;
    int outs = 0;
};

TEST_F(ElementOnWindowTest, PressAndReleaseInSeparateFramesClickPressMoveOffReleaseDoesNot) {
    const Mouse* m = Mouse::getInstance();
    moveTo(130.0, 110.0);
    ASSERT_NEAR(m->x, 130.0, 0.5);
    ASSERT_NEAR(m->y, 110.0, 0.5);
    EXPECT_TRUE(button->isHovered);

    xdotool("mousedown 1");
    frame();
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(button->isDown);
    frames(2);
    xdotool("mouseup 1");
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isDown);
    frames(2);
    EXPECT_EQ(clicks, 1);

    xdotool("mousedown 1");
    frame();
    EXPECT_EQ(downs, 2);
    moveTo(60.0, 110.0);  // off the button, to its left
    EXPECT_EQ(outs, 1);
    EXPECT_FALSE(button->isHovered);
    EXPECT_TRUE(button->isDown);
    xdotool("mouseup 1");
    frame();
    EXPECT_FALSE(button->isDown);
    frames(2);
    EXPECT_EQ(clicks, 1);

    // The engine's shutdown gives back the objects that all elements share.
    delete root;
    root = nullptr;
    engine.shutDown();
    EXPECT_EQ(NodeUI::bgShader, nullptr);
    EXPECT_EQ(NodeUI::colliderMesh, nullptr);
}

}  // namespace
