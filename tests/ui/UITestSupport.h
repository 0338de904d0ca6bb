// UITestSupport.h: the fixtures of the interface tests: a GL context, a fresh mouse, and
// either a physics world with a root element standing in for the interface root
// (UITest), or a real interface root sized like a window (LayerTest).
#pragma once

#include "engine/core/Mouse.h"
#include "engine/core/Step.h"
#include "engine/physics/BulletWorld.h"
#include "engine/ui/NodeUI.h"
#include "engine/ui/UILayer.h"

#include "support/GLContext.h"

#include <string>
#include <vector>

namespace velk::test {

// Records the callbacks of e in calls as "<name> in", "<name> out", "<name> down",
// "<name> up" and "<name> click".
inline void watch(NodeUI* e, const std::string& name, std::vector<std::string>& calls) {
    e->onMouseIn = [&calls, name] { calls.push_back(name + " in"); };
    e->onMouseOut = [&calls, name] { calls.push_back(name + " out"); };
    e->onMouseDown = [&calls, name] { calls.push_back(name + " down"); };
    e->onMouseUp = [&calls, name] { calls.push_back(name + " up"); };
    e->onClick = [&calls, name] { calls.push_back(name + " click"); };
}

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

// An interface root that each frame is resized to a window of width by height pixels
// and updated, as a screen does.
class LayerTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        *Mouse::getInstance() = Mouse();
        layer = new UILayer(0.f, 0.f, 0.f, 0.f);
        world = layer->world;
    }
    void TearDown() override {
        delete layer;
        GLTest::TearDown();
    }

    void frame() {
        layer->resize(0.f, width, 0.f, height);
        layer->update(&step);
    }

    // Frames until no element's wrapper or size changes any more (at most 10); false
    // when the interface never settles.
    bool settle() {
        std::vector<float> before;
        for (int i = 0; i < 10; ++i) {
            frame();
            std::vector<float> now;
            layer->forEachChild(
                [&now](NodeUI* e) {
                    if (!e->parents.empty()) {
                        const glm::vec3 t = e->parents.front()->translationVector;
                        now.insert(now.end(), {t.x, t.y});
                    }
                    now.insert(now.end(), {e->getWidth(), e->getHeight()});
                },
                false);
            if (i > 0 && now == before) return true;
            before = now;
        }
        return false;
    }

    // A new element under parent with the given content size (boxSizing 0).
    NodeUI* element(NodeUI* parent, float w, float h, bool mouseEnabled = false) {
        auto* e = new NodeUI(world, mouseEnabled);
        e->boxSizing = 0;
        e->setWidth(w);
        e->setHeight(h);
        parent->addChild(e);
        return e;
    }

    float width = 400.f;
    float height = 300.f;
    UILayer* layer = nullptr;
    BulletWorld* world = nullptr;
    Step step;
};

}  // namespace velk::test
