// The perspective projection reads the engine window's size at every call.
#include "engine/core/Velk.h"
#include "engine/graphics/PerspectiveCamera.h"
#include "support/GLContext.h"

#include <gtest/gtest.h>

#include <cmath>

using velk::test::GLTest;

namespace {

using CameraWindow = GLTest;

// The camera keeps no copy of the size: each getProjectionMatrix call reads velk::window anew.
TEST_F(CameraWindow, AspectFollowsTheEngineWindowWithoutNotice) {
    PerspectiveCamera camera;
    // 0.017453292 is pi/180, so this is tan of 30 degrees, half a 60-degree field of view.
    const float tanHalf = std::tan(30.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(camera.getProjectionMatrix()[0][0], 1.0f / tanHalf) << "no engine window yet: aspect 1";

    // From here on the camera sees the test context's window; it is reset to null at the end so
    // later tests do not see it.
    velk::window = context->get();
    for (const auto& size : {std::pair<int, int>{200, 100}, {100, 400}}) {
        glfwSetWindowSize(velk::window, size.first, size.second);
        glfwPollEvents();
        int w = 0, h = 0;
        glfwGetWindowSize(velk::window, &w, &h);
        ASSERT_EQ(w, size.first);
        ASSERT_EQ(h, size.second);
        const float aspect = static_cast<float>(size.first) / static_cast<float>(size.second);
        // Element [0][0] is 1/(aspect·tan half). At 200x100, aspect 2 gives about 0.866; at
        // 100x400, aspect 0.25 gives about 6.93.
        EXPECT_FLOAT_EQ(camera.getProjectionMatrix()[0][0], 1.0f / (aspect * tanHalf)) << w << "x" << h;
    }
    velk::window = nullptr;
}

}  // namespace
