// The interface root: its camera in window pixels (read back from an off-screen
// buffer), resizing, the picking ray through the mouse with the events one frame
// behind, the cursor image following the mouse, and the lifetimes of what it owns.
#include "engine/core/Log.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "engine/physics/BulletDebugDrawer.h"
#include "engine/ui/HorizontalLinearLayout.h"
#include "engine/ui/VerticalLinearLayout.h"

#include "UITestSupport.h"
#include "graphics/OffscreenTarget.h"
#include "physics/BulletAllocations.h"
#include "support/TestSupport.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using velk::test::Bytes;
using velk::test::LayerTest;

namespace {

const Bytes CLEAR = {0, 0, 0, 0};
const Bytes RED = {255, 0, 0, 255};
const Bytes GREEN = {0, 255, 0, 255};
const Bytes BLACK = {0, 0, 0, 255};
const Bytes WHITE = {255, 255, 255, 255};

class LayerDrawTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        width = 128.f;
        height = 96.f;
        target = new velk::test::OffscreenTarget(128, 96);
        // As the scene pass leaves it for the interface.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    void TearDown() override {
        delete target;
        LayerTest::TearDown();
    }

    // The layer drawn through a stack that holds matrices of a scene, which the layer
    // must replace for its drawing and put back afterwards.
    Bytes draw() {
        MatrixStack stack;
        const glm::mat4 sceneProjection(2.f);
        const glm::mat4 sceneView(3.f);
        stack.setProjectionMatrix(&sceneProjection);
        stack.setViewMatrix(&sceneView);
        RenderOptions options;
        Bytes pixels = target->draw(layer, &stack, &options);
        EXPECT_EQ(stack.projectionMatrix, sceneProjection);
        EXPECT_EQ(stack.viewMatrix, sceneView);
        EXPECT_TRUE(stack.matrixStack.empty());
        return pixels;
    }

    Bytes at(const Bytes& pixels, unsigned x, unsigned y) const { return target->pixel(pixels, x, y); }

    velk::test::OffscreenTarget* target = nullptr;
};

TEST_F(LayerDrawTest, TheCameraMapsWindowPixelsAndResizeMeasuresRatios) {
    // Padded size 100 by 40 at (10, 20): the background covers x 10 to 110, y 20 to 60.
    NodeUI* box = element(layer, 90.f, 30.f, true);
    box->setPadding(5.f);
    box->translatePhysical(10.f, 20.f, 0.f, false);
    box->bgColor = glm::vec4(0.f, -1.f, -1.f, 1.f);
    // A quarter of the window wide, 10 high, along the top.
    NodeUI* bar = element(layer, 0.25f, 10.f);
    bar->translatePhysical(0.f, 80.f, 0.f, false);
    bar->bgColor = glm::vec4(-1.f, 0.f, -1.f, 1.f);
    frame();

    glEnable(GL_DEPTH_TEST);
    Bytes pixels = draw();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "the depth test is put back";
    struct Probe {
        unsigned x, y;
        Bytes colour;
    } probes[] = {
        {10, 20, RED}, {109, 59, RED}, {60, 40, RED}, {9, 20, CLEAR}, {110, 20, CLEAR}, {10, 19, CLEAR},
        {10, 60, CLEAR}, {0, 80, GREEN}, {31, 89, GREEN}, {32, 80, CLEAR}, {0, 90, CLEAR}, {0, 79, CLEAR},
    };
    for (const Probe& p : probes) EXPECT_EQ(at(pixels, p.x, p.y), p.colour) << p.x << ", " << p.y;

    // Bounds half as wide: the ratio child measures 16 and the camera spreads the 64
    // units over the 128 pixels of the viewport.
    width = 64.f;
    frame();
    EXPECT_FLOAT_EQ(bar->getWidth(), 16.f);
    pixels = draw();
    EXPECT_EQ(at(pixels, 31, 85), GREEN);
    EXPECT_EQ(at(pixels, 32, 85), CLEAR);
    EXPECT_EQ(at(pixels, 19, 40), CLEAR);
    EXPECT_EQ(at(pixels, 20, 40), RED);

    // A window of 1 by 1 or less: ratios of no parent, so no size at all.
    width = 1.f;
    frame();
    EXPECT_FLOAT_EQ(layer->getWidth(), 0.f);
    EXPECT_FLOAT_EQ(bar->getWidth(), 0.f);

    // A hidden layer draws nothing.
    width = 128.f;
    frame();
    layer->visible = false;
    pixels = draw();
    EXPECT_EQ(pixels, velk::test::OffscreenTarget::filled(CLEAR, 128 * 96));
}

TEST_F(LayerDrawTest, TheCursorImageHangsFromTheMouseAndASecondOneIsFatal) {
    velk::test::ScopedChdir runtime(VELK_RUNTIME_DIR);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            layer->addMouseIndicator();
            layer->addMouseIndicator();
        },
        ::testing::ExitedWithCode(2), "^fatal: mouse already exists\n$");

    Sprite* cursor = layer->addMouseIndicator();
    ASSERT_EQ(cursor->mesh->textures.size(), 1u);
    EXPECT_EQ(cursor->mesh->textures[0]->width, 32);
    Mouse* m = Mouse::getInstance();
    for (const glm::vec2 mouse : {glm::vec2(40.f, 70.f), glm::vec2(80.f, 33.f)}) {
        SCOPED_TRACE(testing::Message() << "mouse at " << mouse.x << ", " << mouse.y);
        m->x = mouse.x;
        m->y = mouse.y;
        frame();
        EXPECT_EQ(layer->childTransform->children.back(), static_cast<NodeChild*>(layer->bulletDebugDrawer))
            << "the debug drawer stays last";
        const Bytes pixels = draw();
        const auto x = static_cast<unsigned>(mouse.x);
        const auto y = static_cast<unsigned>(mouse.y);
        // The image's top-left pixel (the arrow's tip, outlined black) is the one right of
        // and below the mouse point; the image covers x to x + 32 and y - 32 to y.
        EXPECT_EQ(at(pixels, x, y - 1), BLACK);
        EXPECT_EQ(at(pixels, x + 2, y - 7), WHITE) << "inside the arrow";
        EXPECT_EQ(at(pixels, x - 1, y - 1), CLEAR);
        EXPECT_EQ(at(pixels, x, y), CLEAR);
        EXPECT_EQ(at(pixels, x + 31, y - 1), CLEAR) << "the image's transparent ground";
        int drawn = 0;
        for (unsigned py = 0; py < 96; ++py) {
            for (unsigned px = 0; px < 128; ++px) {
                if (at(pixels, px, py) == CLEAR) continue;
                ++drawn;
                EXPECT_TRUE(px >= x && px < x + 32 && py < y && py + 32 >= y) << "drawn at " << px << ", " << py;
            }
        }
        EXPECT_GT(drawn, 100);
    }
}

class LayerPickTest : public LayerTest {
protected:
    void watch(NodeUI* e, const std::string& name) {
        velk::test::watch(e, name, calls);
    }

    // One frame with the mouse at (x, y) and the given left-button edges; returns the
    // callbacks it raised.
    std::vector<std::string> frameAt(double x, double y, bool pressed = false, bool released = false) {
        Mouse* m = Mouse::getInstance();
        m->x = x;
        m->y = y;
        m->justPressed.clear();
        m->justReleased.clear();
        if (pressed) m->justPressed[0] = 0;
        if (released) m->justReleased[0] = 0;
        calls.clear();
        frame();
        return calls;
    }

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(LayerPickTest, TheRayThroughTheMouseMarksElementsOneFrameAhead) {
    // (10, 20) to (110, 60) in window pixels.
    NodeUI* box = element(layer, 100.f, 40.f, true);
    box->translatePhysical(10.f, 20.f, 0.f, false);
    watch(box, "box");
    // Nested in layouts: a row at (150, 10) with a 20-wide spacer and a column whose
    // last child, a 10 by 10 spacer, sits under the button (content 30 by 20, padding
    // 2): the button's background covers (170, 20) to (204, 44).
    auto* row = new HorizontalLinearLayout(world);
    element(row, 20.f, 5.f);
    auto* column = new VerticalLinearLayout(world);
    NodeUI* button = element(column, 30.f, 20.f, true);
    button->setPadding(2.f);
    element(column, 10.f, 10.f);
    row->addChild(column);
    layer->addChild(row);
    row->translatePhysical(150.f, 10.f, 0.f, false);
    watch(button, "button");
    ASSERT_TRUE(settle());

    // The mouse comes to rest over the box: the ray of this frame is delivered at the next.
    EXPECT_EQ(frameAt(50, 40), Calls{});
    EXPECT_EQ(layer->rayFrom, btVector3(50.f, 40.f, -1000.f));
    EXPECT_EQ(layer->rayTo, btVector3(50.f, 40.f, 1000.f));
    EXPECT_TRUE(box->hitThisFrame);
    EXPECT_EQ(frameAt(50, 40), Calls{"box in"});
    EXPECT_EQ(frameAt(50, 40, true), Calls{"box down"});
    EXPECT_EQ(frameAt(51, 41), Calls{});
    EXPECT_EQ(frameAt(51, 41, false, true), (Calls{"box click", "box up"}));
    // Off to the nested button: the box hears of it one frame later, the button too.
    EXPECT_EQ(frameAt(187, 32), Calls{});
    EXPECT_EQ(frameAt(187, 32), (Calls{"box out", "button in"}));
    EXPECT_EQ(frameAt(187, 32, true), Calls{"button down"});
    EXPECT_EQ(frameAt(187, 32, false, true), (Calls{"button click", "button up"}));
    // The mouse at the origin casts its ray from (0, 0, -1000) to (0, 0, 1000).
    EXPECT_EQ(frameAt(0, 0), Calls{});
    EXPECT_EQ(layer->rayFrom, btVector3(0.f, 0.f, -1000.f));
    EXPECT_EQ(layer->rayTo, btVector3(0.f, 0.f, 1000.f));
    EXPECT_EQ(frameAt(0, 0), Calls{"button out"});

    // Every point inside a background picks it; no point 2 pixels or more outside does.
    struct Rect {
        NodeUI* e;
        float x0, y0, x1, y1;
    } rects[] = {{box, 10, 20, 110, 60}, {button, 170, 20, 204, 44}};
    for (const Rect& r : rects) {
        int wrong = 0;
        // A pixel apart, a quarter pixel off the whole pixels.
        for (float y = r.y0 - 6.25f; y <= r.y1 + 6.25f; y += 1.f) {
            for (float x = r.x0 - 6.25f; x <= r.x1 + 6.25f; x += 1.f) {
                const bool inside = x > r.x0 && x < r.x1 && y > r.y0 && y < r.y1;
                const bool farOutside = x <= r.x0 - 2.f || x >= r.x1 + 2.f || y <= r.y0 - 2.f || y >= r.y1 + 2.f;
                if (!inside && !farOutside) continue;  // the edges and their neighbourhood
                frameAt(x, y);
                if (r.e->hitThisFrame != inside && wrong++ < 5) {
                    ADD_FAILURE() << "(" << x << ", " << y << ") " << (inside ? "missed" : "picked");
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    // A layer that stops picking casts no ray: the last marks are delivered once.
    frameAt(60, 30);
    frameAt(60, 30);
    ASSERT_TRUE(box->isHovered);
    layer->mouseEnabled = false;
    EXPECT_EQ(frameAt(60, 30), Calls{});
    EXPECT_EQ(frameAt(60, 30), Calls{"box out"});
    EXPECT_EQ(frameAt(60, 30), Calls{});
}

TEST_F(LayerTest, TheWorldGoesWithTheLastBodyNeverWithTheLayer) {
    delete layer;
    layer = nullptr;
    const long before = velk::test::liveBulletBlocks();
    layer = new UILayer(0.f, 0.f, 0.f, 0.f);
    world = layer->world;
    // The camera is the layer's own member: no holder in any tree that could delete it.
    EXPECT_TRUE(layer->cam.parents.empty());
    EXPECT_EQ(layer->cam.getViewMatrix(), velk::lookAt(glm::vec3(0.f), glm::vec3(0.f, 0.f, 1.f), glm::vec3(0.f, 1.f, 0.f)));
    NodeUI* kept = element(layer, 10.f, 10.f, true);
    frame();
    EXPECT_EQ(world->referenceCount, 2) << "the layer's body and the element's";
    // An element taken out outlives the layer (and its camera, which is the layer's
    // own); the world waits for its body.
    EXPECT_EQ(layer->removeChild(kept), 0);
    delete layer;
    layer = nullptr;
    EXPECT_EQ(world->referenceCount, 1);
    EXPECT_EQ(world->world->getNumCollisionObjects(), 1);
    delete kept;
    EXPECT_EQ(velk::test::liveBulletBlocks(), before);
}

}  // namespace
