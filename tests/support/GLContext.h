// GLContext.h: a hidden GLFW window with a current GL context and GLEW loaded, for
// GL tests on the virtual display. Independent of the engine's own start-up.
#pragma once

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace velk::test {

// Owns the window; the context stays current while it lives. Its end gives back what
// statics built in it (velk::releaseContextObjects).
class GLContext {
public:
    GLContext(int width = 64, int height = 64);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;
    bool ok() const { return window != nullptr; }
    GLFWwindow* get() const { return window; }

private:
    GLFWwindow* window = nullptr;
};

// Fixture: one context per test; the engine's process-wide state is put back after it.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Fails the test when GL reports an error; drains all pending errors.
    static void expectNoGLError(const char* where);
    ScopedEngineState engineState;
    GLContext* context = nullptr;
};

}  // namespace velk::test
