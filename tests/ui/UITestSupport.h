// UITestSupport.h: the fixture of the element tests: a GL context, a fresh mouse, a
// physics world and a root element (standing in for the interface root) under which
// the tests place their elements.
#pragma once

#include "engine/core/Mouse.h"
#include "engine/core/Step.h"
#include "engine/physics/BulletWorld.h"
#include "engine/ui/NodeUI.h"

#include "support/GLContext.h"

namespace velk::test {

class UITest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        *Mouse::getInstance() = Mouse();
        world = new BulletWorld(glm::vec3(0.f, -9.8f, 0.f));
        root = new NodeUI(world, false);
    }
    void TearDown() override {
        delete root;  // every element under it, and with the last body the world
        GLTest::TearDown();
    }

    // A new element under parent, its wrapper at (x, y), with the given content size
    // (boxSizing 0, so margins and paddings set later add to it).
    NodeUI* place(NodeUI* parent, float x, float y, float w, float h, bool mouseEnabled = false) {
        auto* element = new NodeUI(world, mouseEnabled);
        element->boxSizing = 0;
        element->setWidth(w);
        element->setHeight(h);
        parent->addChild(element);
        element->translatePhysical(x, y, 0.f, false);
        return element;
    }

    BulletWorld* world = nullptr;
    NodeUI* root = nullptr;
    Step step;
};

}  // namespace velk::test
