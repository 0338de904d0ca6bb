// The element's box model: sizes given as pixels, ratios or automatically, margins and
// paddings with both box-sizing rules, where the background and the children sit, and
// the list of children (adding, removing, walking).
#include "engine/core/Log.h"
#include "engine/graphics/Plane.h"

#include "UITestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using velk::test::UITest;

namespace {

glm::vec2 worldPoint(Transform* t, float x, float y) {
    return glm::vec2(t->getCumulativeModelMatrix() * glm::vec4(x, y, 0.f, 1.f));
}

TEST_F(UITest, BoxModelSizes) {
    // A parent whose content is 300 by 200 pixels.
    NodeUI* parent = new NodeUI(world, false);
    parent->setWidth(300.f);
    parent->setHeight(200.f);
    root->addChild(parent);

    struct Row {
        const char* what;
        void (*setUp)(NodeUI* e);  // runs before the element is added to parent
        float content, padded, full;
    } rows[] = {
        {"ratio 1 is the parent's whole content", [](NodeUI* e) { e->setWidth(1.f); }, 300.f, 300.f, 300.f},
        {"ratio 1.00001 is still a ratio", [](NodeUI* e) { e->setWidth(1.00001f); }, 1.00001f * 300.f,
         1.00001f * 300.f, 1.00001f * 300.f},
        {"1.0001 is pixels", [](NodeUI* e) { e->setWidth(1.0001f); }, 1.0001f, 1.0001f, 1.0001f},
        {"0 is a ratio of 0", [](NodeUI* e) { e->setWidth(0.f); }, 0.f, 0.f, 0.f},
        {"margin 1 is the parent's content, not a pixel",
         [](NodeUI* e) {
             e->setWidth(50.f);
             e->setMargin(1.f);
         },
         50.f, 50.f, 650.f},
        {"the direct pixel setter does not classify", [](NodeUI* e) { e->setPixelWidth(0.5f); }, 0.5f, 0.5f, 0.5f},
        {"the direct pixel setter takes margins and paddings off",
         [](NodeUI* e) {
             e->setMargin(5.f);
             e->setPadding(10.f);
             e->setPixelWidth(0.5f);
         },
         -29.5f, -9.5f, 0.5f},
        {"box sizing 1, size after margins and paddings",
         [](NodeUI* e) {
             e->setMargin(5.f);
             e->setPadding(10.f);
             e->setWidth(100.f);
         },
         70.f, 90.f, 100.f},
        {"box sizing 1, size before margins and paddings",
         [](NodeUI* e) {
             e->setWidth(100.f);
             e->setMargin(5.f);
             e->setPadding(10.f);
         },
         100.f, 120.f, 130.f},
        {"ratio 0.5 with paddings 10, box sizing 1",
         [](NodeUI* e) {
             e->setPadding(10.f, 0.f);
             e->setWidth(0.5f);
         },
         130.f, 150.f, 150.f},
        {"ratio 0.5 with paddings 10, box sizing 0",
         [](NodeUI* e) {
             e->boxSizing = 0;
             e->setPadding(10.f, 0.f);
             e->setWidth(0.5f);
         },
         150.f, 170.f, 170.f},
        {"automatic without children", [](NodeUI* e) { e->setWidth(-1.f); }, 0.f, 0.f, 0.f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto* e = new NodeUI(world, false);
        row.setUp(e);
        parent->addChild(e);
        EXPECT_FLOAT_EQ(e->getWidth(), row.content);
        EXPECT_FLOAT_EQ(e->getWidth(true, false), row.padded);
        EXPECT_FLOAT_EQ(e->getWidth(true, true), row.full);
        EXPECT_NE(parent->removeChild(e), -1);
        delete e;
    }

    // Margin 1: horizontal margins as wide as the parent's content, vertical ones as high.
    auto* m = new NodeUI(world, false);
    m->setMargin(1.f);
    parent->addChild(m);
    EXPECT_EQ(m->marginLeft.getSize(), 300.f);
    EXPECT_EQ(m->marginRight.getSize(), 300.f);
    EXPECT_EQ(m->marginBottom.getSize(), 200.f);
    EXPECT_EQ(m->marginTop.getSize(), 200.f);
    parent->removeChild(m);
    delete m;

    // A ratio set while attached measures 0 until the parent measures again.
    auto* late = new NodeUI(world, false);
    parent->addChild(late);
    late->setWidth(0.5f);
    EXPECT_EQ(late->getWidth(), 0.f);
    parent->setWidth(300.f);
    EXPECT_EQ(late->getWidth(), 150.f);

    // Automatic: the largest full width of the children; ratios inside an automatic
    // element measure against its parent.
    auto* automatic = new NodeUI(world, false);
    parent->addChild(automatic);
    automatic->setWidth(-1.f);
    for (float full : {40.f, 60.f}) {
        auto* child = new NodeUI(world, false);
        child->setWidth(full - 4.f);
        child->setMargin(2.f);
        child->boxSizing = 0;
        automatic->addChild(child);
    }
    EXPECT_EQ(automatic->getWidth(), 0.f);  // measured by its update, not by adding
    automatic->autoResize();
    EXPECT_EQ(automatic->getWidth(), 60.f);
    auto* ratioChild = new NodeUI(world, false);
    ratioChild->setWidth(0.5f);
    automatic->addChild(ratioChild);
    parent->setWidth(300.f);
    EXPECT_EQ(ratioChild->getWidth(), 150.f);
    root->update(&step);
    EXPECT_EQ(automatic->getWidth(), 150.f);  // the ratio child is now the widest
}

TEST_F(UITest, BackgroundAndChildrenSitInsideMarginsAndPaddings) {
    NodeUI* e = place(root, 100.f, 50.f, 70.f, 20.f);
    e->setMargin(5.f);
    e->setPadding(10.f);
    NodeUI* child = place(e, 0.f, 0.f, 4.f, 4.f);
    root->update(&step);
    // Heights follow widths: the padded box is 90 by 40 at (5, 5) from the origin.
    EXPECT_EQ(e->getHeight(true, false), 40.f);
    Transform* bg = e->background->meshTransform;
    EXPECT_EQ(worldPoint(bg, 0.f, 0.f), glm::vec2(105.f, 55.f));
    EXPECT_EQ(worldPoint(bg, 1.f, 1.f), glm::vec2(195.f, 95.f));
    EXPECT_EQ(worldPoint(child->childTransform, 0.f, 0.f), glm::vec2(115.f, 65.f));

    // Moving the element moves what it holds; translatePhysical moves its wrapper.
    e->translatePhysical(1.f, -2.f, 0.f, true);
    root->update(&step);
    EXPECT_EQ(worldPoint(child->childTransform, 0.f, 0.f), glm::vec2(116.f, 63.f));
    EXPECT_EQ(e->firstParent()->translationVector, glm::vec3(101.f, 48.f, 0.f));

    // Without a parent there is nothing to move: an error, and no change.
    NodeUI loose(world, false);
    Log::throwOnError = true;
    {
        velk::test::FatalCatcher catcher;
        EXPECT_THROW(loose.translatePhysical(5.f, 5.f, 0.f, false), velk::test::FatalError);
    }
    Log::throwOnError = false;
    loose.translatePhysical(5.f, 5.f, 0.f, false);
    EXPECT_TRUE(loose.parents.empty());
    EXPECT_EQ(worldPoint(loose.childTransform, 0.f, 0.f), glm::vec2(0.f, 0.f));
}

TEST_F(UITest, ChildrenAreAddedRemovedAndWalked) {
    NodeUI* a = place(root, 0.f, 0.f, 10.f, 10.f);
    NodeUI* b = place(root, 0.f, 0.f, 10.f, 10.f);
    NodeUI* c = place(root, 0.f, 0.f, 10.f, 10.f);
    NodeUI* b1 = place(b, 0.f, 0.f, 3.f, 2.f);
    NodeUI* b2 = place(b, 0.f, 0.f, 1.f, 1.f);

    std::vector<NodeUI*> seen;
    auto record = [&seen](NodeUI* e) { seen.push_back(e); };
    root->forEachChild(record, true);
    EXPECT_EQ(seen, (std::vector<NodeUI*>{a, b1, b2, b, c, root}));
    seen.clear();
    a->forEachChild(record, false);
    EXPECT_TRUE(seen.empty());
    a->forEachChild(record, true);
    EXPECT_EQ(seen, std::vector<NodeUI*>{a});

    // Own child: taken out at its position, parentless, re-added at the end.
    root->layoutDirty = false;
    EXPECT_EQ(root->removeChild(b), 1);
    EXPECT_TRUE(b->parents.empty());
    EXPECT_TRUE(root->layoutDirty);
    EXPECT_EQ(root->contents->children.size(), 2u);
    root->addChild(b);
    seen.clear();
    root->forEachChild(record, false);
    EXPECT_EQ(seen, (std::vector<NodeUI*>{a, c, b1, b2, b}));

    // Not ours: a parentless element, another element's child, ourselves, nothing.
    NodeUI* loose = new NodeUI(world, false);
    struct Refused {
        const char* what;
        NodeUI* child;
    } refused[] = {{"parentless", loose}, {"another element's child", b1}, {"itself", root}, {"null", nullptr}};
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        root->layoutDirty = false;
        EXPECT_EQ(root->removeChild(r.child), -1);
        EXPECT_FALSE(root->layoutDirty);
        EXPECT_EQ(root->contents->children.size(), 3u);
    }
    EXPECT_EQ(b->contents->children.size(), 2u);
    EXPECT_EQ(b1->firstParent()->firstParent(), b->contents);
    // A child hung straight into contents, without a wrapper, is not taken apart either.
    root->contents->addChild(loose, false);
    EXPECT_EQ(root->removeChild(loose), -1);
    EXPECT_EQ(root->contents->children.size(), 4u);
    root->contents->removeChild(loose);
    delete loose;

    // The other element's child is still measured by its parent's update.
    root->update(&step);
    EXPECT_EQ(b1->background->firstParent()->scaleVector, glm::vec3(3.f, 2.f, 1.f));
    EXPECT_EQ(b->removeChild(b1), 0);
    delete b1;
    EXPECT_EQ(b->contents->children.size(), 1u);
}

}  // namespace
