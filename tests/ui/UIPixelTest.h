// UIPixelTest.h: the fixture of the interface's pixel tests: the element fixture with an
// off-screen target of W by H pixels under a camera in its pixels (one unit, one pixel),
// and the blending and depth state that the scene pass leaves for the interface.
#pragma once

#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"

#include "UITestSupport.h"
#include "graphics/OffscreenTarget.h"

#include <memory>

namespace velk::test {

class UIPixelTest : public UITest {
protected:
    static constexpr unsigned W = 128;
    static constexpr unsigned H = 96;

    void SetUp() override {
        UITest::SetUp();
        target = std::make_unique<OffscreenTarget>(W, H);
        target->usePixelCamera(&stack);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    void TearDown() override {
        target.reset();
        UITest::TearDown();
    }

    // One update of the tree, then the root drawn into the target and read back.
    Bytes draw() {
        root->update(&step);
        return target->draw(root, &stack, &options);
    }

    MatrixStack stack;
    RenderOptions options;
    // Made in SetUp: the buffer needs the context.
    std::unique_ptr<OffscreenTarget> target;
};

}  // namespace velk::test
