// The element's mouse side: the events raised from the picking mark and the button
// edges of one update, the collider and the exact picking test, and the lifetimes of
// collider bodies and the objects all elements share.
#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"
#include "engine/graphics/Plane.h"
#include "engine/graphics/TriMesh.h"
#include "engine/graphics/shader/ComponentShaderBase.h"

#include "UITestSupport.h"
#include "graphics/OffscreenTarget.h"
#include "physics/BulletAllocations.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using velk::test::liveBulletBlocks;
using velk::test::UITest;

namespace {

enum Edge { NONE, PRESSED, RELEASED, BOTH };

class UIMouseTest : public UITest {
protected:
    // Records the callbacks of an element under a name.
    void watch(NodeUI* e, const std::string& name) {
        velk::test::watch(e, name, calls);
    }

    // One frame as the interface root runs it: this frame's left-button edges, the
    // marks of the previous frame's picking, the update.
    void frame(Edge edge, std::vector<NodeUI*> hit) {
        Mouse* m = Mouse::getInstance();
        m->justPressed.clear();
        m->justReleased.clear();
        if (edge == PRESSED || edge == BOTH) m->justPressed[0] = 0;
        if (edge == RELEASED || edge == BOTH) m->justReleased[0] = 0;
        for (NodeUI* e : hit) e->hitThisFrame = true;
        root->update(&step);
    }

    // The picking ray of the interface root through (x, y).
    static bool picks(const NodeUI* e, float x, float y) {
        return e->rayHits(btVector3(x, y, -1000.f), btVector3(x, y, 1000.f));
    }

    int bodiesInWorld() const { return world->world->getNumCollisionObjects(); }

    // The pixel (x, y) of the interface drawn in window pixels into a 16 by 16 buffer.
    velk::test::Bytes drawnAt(unsigned x, unsigned y) {
        velk::test::OffscreenTarget target(16, 16);
        MatrixStack stack;
        target.usePixelCamera(&stack);
        RenderOptions options;
        root->update(&step);
        return target.pixel(target.draw(root, &stack, &options), x, y);
    }

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(UIMouseTest, OneUpdateRaisesTheEventsOfTheTable) {
    struct Row {
        bool hit;
        bool hoveredBefore;
        Edge edge;
        Calls calls;
        bool hoveredAfter;
        int downAfter;  // -1: unchanged
    } rows[] = {
        {true, false, NONE, {"e in"}, true, -1},
        {true, false, PRESSED, {"e in", "e down"}, true, 1},
        {true, false, RELEASED, {"e in", "e click", "e up"}, true, 0},
        {true, false, BOTH, {"e in", "e down"}, true, 1},  // the press is taken
        {true, true, NONE, {}, true, -1},
        {true, true, PRESSED, {"e down"}, true, 1},
        {true, true, RELEASED, {"e click", "e up"}, true, 0},
        {false, true, NONE, {"e out"}, false, -1},
        {false, true, PRESSED, {"e out"}, false, -1},
        {false, true, RELEASED, {"e out"}, false, 0},
        {false, false, NONE, {}, false, -1},
        {false, false, PRESSED, {}, false, -1},
        {false, false, RELEASED, {}, false, 0},
    };
    NodeUI* e = place(root, 10.f, 10.f, 20.f, 20.f, true);
    watch(e, "e");
    for (const Row& row : rows) {
        for (bool downBefore : {false, true}) {
            SCOPED_TRACE(testing::Message() << "hit " << row.hit << ", hovered " << row.hoveredBefore << ", edge "
                                            << row.edge << ", down before " << downBefore);
            e->isHovered = row.hoveredBefore;
            e->isDown = downBefore;
            calls.clear();
            frame(row.edge, row.hit ? std::vector<NodeUI*>{e} : std::vector<NodeUI*>{});
            EXPECT_EQ(calls, row.calls);
            EXPECT_EQ(e->isHovered, row.hoveredAfter);
            EXPECT_EQ(e->isDown, row.downAfter == -1 ? downBefore : row.downAfter == 1);
            EXPECT_FALSE(e->hitThisFrame) << "the mark is consumed";
        }
    }
}

TEST_F(UIMouseTest, ClicksAcrossFramesNestedAndDisabledElements) {
    NodeUI* e = place(root, 10.f, 10.f, 20.f, 20.f, true);
    watch(e, "e");
    struct Sequence {
        const char* what;
        std::vector<std::pair<Edge, bool>> frames;  // edge, hit
        Calls calls;
    } sequences[] = {
        {"down and up over the element in two frames",
         {{NONE, true}, {PRESSED, true}, {RELEASED, true}},
         {"e in", "e down", "e click", "e up"}},
        {"pressed elsewhere, released over it",
         {{PRESSED, false}, {NONE, true}, {RELEASED, true}},
         {"e in", "e click", "e up"}},
        {"pressed on it, released elsewhere",
         {{NONE, true}, {PRESSED, true}, {NONE, false}, {RELEASED, false}, {NONE, false}},
         {"e in", "e down", "e out"}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.what);
        e->isHovered = false;
        e->isDown = false;
        calls.clear();
        for (const auto& [edge, hit] : s.frames) frame(edge, hit ? std::vector<NodeUI*>{e} : std::vector<NodeUI*>{});
        EXPECT_EQ(calls, s.calls);
        EXPECT_FALSE(e->isDown);
    }

    // Picking knows no front and back: parent and child both fire, the parent first.
    NodeUI* child = place(e, 2.f, 2.f, 5.f, 5.f, true);
    watch(child, "child");
    e->isHovered = false;
    calls.clear();
    frame(PRESSED, {e, child});
    frame(RELEASED, {e, child});
    EXPECT_EQ(calls, (Calls{"e in", "e down", "child in", "child down", "e click", "e up", "child click", "child up"}));

    // A disabled element never fires, and its body leaves the world.
    EXPECT_EQ(e->removeChild(child), 0);
    delete child;
    EXPECT_EQ(bodiesInWorld(), 1);
    e->setMouseEnabled(false);
    EXPECT_EQ(bodiesInWorld(), 0);
    NodeUI* never = place(root, 40.f, 40.f, 5.f, 5.f, false);
    watch(never, "never");
    calls.clear();
    e->isHovered = false;
    frame(PRESSED, {e, never});
    frame(RELEASED, {e, never});
    frame(NONE, {});
    EXPECT_EQ(calls, Calls{});
    EXPECT_FALSE(picks(never, 42.f, 42.f));
    EXPECT_FALSE(picks(e, 15.f, 15.f));
}

TEST_F(UIMouseTest, PickingHitsExactlyInsideTheBackground) {
    struct Rect {
        const char* what;
        float x, y, w, h;              // wrapper position and content size
        float margin, padLR, padBT;    // of the element itself
        float parentX, parentY, parentMargin, parentPadding;  // a parent between root and element
    } rects[] = {
        {"100 by 40 at (10, 20)", 10.f, 20.f, 100.f, 40.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f},
        {"fractional edges", 30.25f, 15.75f, 50.5f, 20.25f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f},
        {"margins, paddings and a parent", 1.25f, 2.5f, 33.3f, 12.7f, 2.f, 1.5f, 3.25f, 5.5f, 7.f, 3.f, 4.5f},
        {"large", 0.f, 0.f, 300.f, 200.f, 0.f, 0.f, 0.f, 200.f, 150.f, 0.f, 0.f},
    };
    for (const Rect& r : rects) {
        SCOPED_TRACE(r.what);
        NodeUI* parent = place(root, r.parentX, r.parentY, 1000.f, 1000.f);
        parent->setMargin(r.parentMargin);
        parent->setPadding(r.parentPadding);
        NodeUI* e = place(parent, r.x, r.y, r.w, r.h, true);
        e->setMargin(r.margin);
        e->setPadding(r.padLR, r.padBT);
        root->update(&step);

        // The background in window pixels, worked out from the inputs.
        const float x0 = r.parentX + r.parentMargin + r.parentPadding + r.x + r.margin;
        const float y0 = r.parentY + r.parentMargin + r.parentPadding + r.y + r.margin;
        const float x1 = x0 + r.w + 2 * r.padLR;
        const float y1 = y0 + r.h + 2 * r.padBT;
        int tested = 0;
        int wrong = 0;
        for (float y = std::floor(y0) - 10.f; y <= y1 + 10.f; y += 0.5f) {
            for (float x = std::floor(x0) - 10.f; x <= x1 + 10.f; x += 0.5f) {
                const auto nearEdge = [](float v, float edge) { return std::fabs(v - edge) < 0.1f; };
                if (nearEdge(x, x0) || nearEdge(x, x1) || nearEdge(y, y0) || nearEdge(y, y1)) continue;
                const bool inside = x > x0 && x < x1 && y > y0 && y < y1;
                ++tested;
                if (picks(e, x, y) != inside && wrong++ < 5) {
                    ADD_FAILURE() << "(" << x << ", " << y << ") " << (inside ? "missed" : "picked");
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "of " << tested << " points";
        EXPECT_GT(tested, 1000);
        root->removeChild(parent);
        delete parent;
    }
}

TEST_F(UIMouseTest, CornersThatAreNotFiniteGiveNoCollider) {
    NodeUI* e = place(root, 10.f, 10.f, 20.f, 20.f, true);
    root->update(&step);
    ASSERT_NE(e->body, nullptr);
    EXPECT_TRUE(picks(e, 15.f, 15.f));
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        e->setWidth(bad);
        root->update(&step);
        EXPECT_EQ(e->body, nullptr);
        EXPECT_EQ(e->shape, nullptr);
        EXPECT_EQ(bodiesInWorld(), 0);
        EXPECT_FALSE(picks(e, 15.f, 15.f));
        EXPECT_FALSE(e->colliderContains(15.f, 15.f));
        e->setWidth(20.f);
        root->update(&step);
        ASSERT_NE(e->body, nullptr);
        EXPECT_EQ(e->body->getCollisionShape(), e->shape);
        EXPECT_TRUE(picks(e, 15.f, 15.f));
    }
}

TEST_F(UIMouseTest, CollidersAndSharedObjectsLiveAsLongAsTheirHolders) {
    // Rebuilding the collider every update swaps the shape on the body: nothing piles up.
    NodeUI* e = place(root, 10.f, 10.f, 20.f, 20.f, true);
    root->update(&step);
    const long steady = liveBulletBlocks();
    for (int i = 0; i < 5; ++i) {
        e->setWidth(20.f + static_cast<float>(i));
        root->update(&step);
        EXPECT_EQ(e->body->getCollisionShape(), e->shape);
        EXPECT_TRUE(e->body->isInWorld());
    }
    EXPECT_EQ(liveBulletBlocks(), steady);
    EXPECT_EQ(bodiesInWorld(), 1);

    // Switching mouse input off takes out and frees body, motion state and shape; on
    // again builds them anew.
    e->setMouseEnabled(false);
    EXPECT_EQ(e->body, nullptr);
    EXPECT_EQ(e->shape, nullptr);
    EXPECT_EQ(bodiesInWorld(), 0);
    const long without = liveBulletBlocks();
    EXPECT_LT(without, steady);
    e->setMouseEnabled(true);
    ASSERT_NE(e->body, nullptr);
    EXPECT_EQ(e->body->getCollisionShape(), e->shape);
    root->update(&step);
    EXPECT_EQ(e->body->getCollisionShape(), e->shape);
    EXPECT_EQ(liveBulletBlocks(), steady);

    // The shared shader and collider mesh keep the holders' own reference.
    ComponentShaderBase* shader = NodeUI::bgShader;
    ASSERT_NE(shader, nullptr);
    ASSERT_NE(NodeUI::colliderMesh, nullptr);
    EXPECT_EQ(NodeUI::colliderMesh->vertices.size(), 6u);
    root->removeChild(e);
    delete e;
    delete root;  // the last element: the world goes with its last body
    root = nullptr;
    EXPECT_EQ(liveBulletBlocks(), 0);
    EXPECT_EQ(NodeUI::bgShader, shader);
    EXPECT_EQ(shader->referenceCount, 1);

    // Made again and drawn with the surviving shader.
    world = new BulletWorld(glm::vec3(0.f));
    root = new NodeUI(world, false);
    NodeUI* again = place(root, 1.f, 1.f, 4.f, 4.f, true);
    root->update(&step);
    EXPECT_EQ(again->background->shader, shader);
    const velk::test::Bytes white = {255, 255, 255, 255};
    const velk::test::Bytes red = {255, 0, 0, 255};
    EXPECT_EQ(drawnAt(3, 3), white);

    // The release that runs with the context: elements alive keep the old shader; new
    // ones get a new one.
    NodeUI::releaseShared();
    EXPECT_EQ(NodeUI::bgShader, nullptr);
    EXPECT_EQ(NodeUI::colliderMesh, nullptr);
    EXPECT_EQ(shader->referenceCount, 2);  // two backgrounds: root and again
    root->update(&step);                   // the collider mesh is made again
    ASSERT_NE(NodeUI::colliderMesh, nullptr);
    NodeUI* fresh = place(root, 8.f, 8.f, 4.f, 4.f);
    fresh->bgColor = {0.f, -1.f, -1.f, 1.f};
    EXPECT_NE(NodeUI::bgShader, nullptr);
    EXPECT_EQ(fresh->background->shader, NodeUI::bgShader);
    EXPECT_EQ(drawnAt(3, 3), white);
    EXPECT_EQ(drawnAt(10, 10), red);
    EXPECT_TRUE(picks(again, 3.f, 3.f));
}

}  // namespace
