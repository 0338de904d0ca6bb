#include "support/GLContext.h"

#include "engine/core/Velk.h"

namespace velk::test {

GLContext::GLContext(int width, int height) {
    if (glfwInit() != GLFW_TRUE) return;
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window = glfwCreateWindow(width, height, "velk test", nullptr, nullptr);
    glfwDefaultWindowHints();
    if (window == nullptr) return;
    glfwMakeContextCurrent(window);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        glfwDestroyWindow(window);
        window = nullptr;
        return;
    }
    glGetError();  // GLEW may leave an enum error behind
}

GLContext::~GLContext() {
    if (window != nullptr) {
        // What statics built in this context goes with it, so the next test's context
        // builds its own instead of drawing with names that no longer exist.
        glfwMakeContextCurrent(window);
        velk::releaseContextObjects();
        glfwDestroyWindow(window);
    }
    glfwTerminate();
}

void GLTest::SetUp() {
    context = new GLContext();
    ASSERT_TRUE(context->ok()) << "no GL context: these tests need the virtual display";
}

void GLTest::TearDown() {
    delete context;
    context = nullptr;
}

void GLTest::expectNoGLError(const char* where) {
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        ADD_FAILURE() << "GL error 0x" << std::hex << e << " at " << where;
    }
}

}  // namespace velk::test
