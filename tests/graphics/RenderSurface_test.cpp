// The render surface with the engine's shader pair: orientation of the shown texture, GL
// state after a show, its own GL objects and its reports of missing ones.
#include "engine/graphics/FrameBufferInterface.h"
#include "engine/graphics/RenderSurface.h"
#include "engine/graphics/shader/Shader.h"
#include "support/GLContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using velk::test::GLTest;

namespace {

using Bytes = std::vector<unsigned char>;

// Base path of the engine's render surface shader pair, under the source directory set at build
// time.
const std::string SURFACE_SHADER = std::string(VELK_SOURCE_DIR) + "/assets/engine basics/DefaultRenderSurface";

// Live GL names among the first few hundred (names are handed out from 1 upward).
int countVertexArrays() {
    // Only names 1 to 299 are checked, so objects with higher names go uncounted.
    int n = 0;
    for (GLuint name = 1; name < 300; ++name) n += glIsVertexArray(name) ? 1 : 0;
    return n;
}
int countBuffers() {
    int n = 0;
    for (GLuint name = 1; name < 300; ++name) n += glIsBuffer(name) ? 1 : 0;
    return n;
}

class SurfaceTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        shader = new Shader(SURFACE_SHADER, false, false);
        target = new FrameBufferInterface({{0, GL_RGBA, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGBA, 0}}, 4, 4,
                                          false);
        // Two rows: row 0 (first in memory) red, row 1 blue.
        const unsigned char pixels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // A 2x2 texture. With GL's default unpack alignment of 4, each 8-byte row is read as laid
        // out above.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    void TearDown() override {
        glDeleteTextures(1, &texture);
        delete target;
        delete shader;
        GLTest::TearDown();
    }
    // The target's pixels, bottom row first.
    Bytes show(RenderSurface& surface) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->frameBufferId);
        glViewport(0, 0, 4, 4);
        // The green clear shows any pixel that the surface leaves undrawn.
        glClearColor(0.f, 1.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Renders the texture into the target's frame buffer.
        surface.render(texture, target->frameBufferId);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        unsigned char* pixels = target->getPixelData();
        Bytes out(pixels, pixels + 4 * 4 * 4);
        delete[] pixels;
        return out;
    }
    static Bytes row(const Bytes& pixels, int y) {
        // A row of the 4-pixel-wide target is 16 bytes.
        return Bytes(pixels.begin() + y * 16, pixels.begin() + (y + 1) * 16);
    }

    Shader* shader = nullptr;
    FrameBufferInterface* target = nullptr;
    GLuint texture = 0;
};

const Bytes RED_ROW = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
const Bytes BLUE_ROW = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};

// Constructing the surface takes one reference on the shader, but loading waits until the first
// show.
TEST_F(SurfaceTest, TextureRowZeroLandsAtTheBottom) {
    RenderSurface surface(shader);
    EXPECT_EQ(shader->referenceCount, 1);
    EXPECT_FALSE(surface.loaded) << "loads at its first show";
    // Nearest magnification turns each texel into a clean 2x2 block, so whole rows can be compared
    // exactly.
    surface.magFilter = GL_NEAREST;
    const Bytes pixels = show(surface);
    EXPECT_TRUE(surface.loaded);
    EXPECT_EQ(row(pixels, 0), RED_ROW);
    EXPECT_EQ(row(pixels, 1), RED_ROW);
    EXPECT_EQ(row(pixels, 2), BLUE_ROW);
    EXPECT_EQ(row(pixels, 3), BLUE_ROW);
    // The mipmap chain was made on the way (minification uses it by default).
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint level1Width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1Width);
    // Level 1 of a 2x2 texture is 1 texel wide, so its nonzero width shows the chain was built.
    EXPECT_EQ(level1Width, 1);
    expectNoGLError("show");
}

TEST_F(SurfaceTest, LeavesBlendingOnAndDepthTestingAsFound) {
    RenderSurface surface(shader);
    surface.magFilter = GL_NEAREST;
    for (bool depthOn : {true, false}) {
        depthOn ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        // Blending and depth testing are off while drawing: a half-transparent clear
        // colour under a depth test that nothing passes would otherwise change the result.
        glDepthFunc(GL_NEVER);
        const Bytes pixels = show(surface);
        EXPECT_EQ(row(pixels, 0), RED_ROW) << "depth " << depthOn;
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), depthOn ? GL_TRUE : GL_FALSE) << "depth " << depthOn;
        EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE) << "depth " << depthOn;
        GLint vao = -1;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        // The surface's vertex array is unbound after the show, while its program stays current.
        EXPECT_EQ(vao, 0);
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_EQ(static_cast<GLuint>(program), shader->programId) << "the program stays bound";
    }
    glDepthFunc(GL_LESS);
}

TEST_F(SurfaceTest, KeepsOnlyItsOwnGLObjects) {
    // Baselines taken before the surface exists, so the checks count only the surface's own
    // objects.
    const int arrays = countVertexArrays();
    const int buffers = countBuffers();
    {
        RenderSurface surface(shader);
        EXPECT_EQ(countVertexArrays(), arrays) << "the mesh constructor's vertex array was given back";
        EXPECT_EQ(countBuffers(), buffers) << "the mesh constructor's buffers were given back";
        show(surface);
        EXPECT_EQ(countVertexArrays(), arrays + 1);
        // The first show makes one vertex array and two buffers.
        EXPECT_EQ(countBuffers(), buffers + 2);
        show(surface);
        EXPECT_EQ(countVertexArrays(), arrays + 1) << "a second show makes nothing new";
    }
    // Destroying the surface gives all of them back.
    EXPECT_EQ(countVertexArrays(), arrays);
    EXPECT_EQ(countBuffers(), buffers);
    EXPECT_FALSE(shader->loaded) << "the surface unloads its shader";
    EXPECT_EQ(shader->referenceCount, 0);
}

TEST_F(SurfaceTest, MissingGLObjectsAreReportedAndNothingIsDrawn) {
    struct Case {
        const char* report;
        // A member pointer to one of the ids that RenderSurface inherits from MeshInterface, so
        // each case can delete a different object.
        GLuint RenderSurface::*name;
        bool isArray;
    } cases[] = {{"vao bad \n\n", &MeshInterface::vaoId, true},
                 {"vbo bad\n\n", &MeshInterface::vboId, false},
                 {"ibo bad\n\n", &MeshInterface::iboId, false}};
    for (const Case& c : cases) {
        RenderSurface surface(shader);
        show(surface);
        // A reference into the surface: it keeps the deleted name, so the next show finds it
        // missing.
        GLuint& name = surface.*c.name;
        c.isArray ? glDeleteVertexArrays(1, &name) : glDeleteBuffers(1, &name);
        // The report is printed to standard output and captured for an exact comparison.
        testing::internal::CaptureStdout();
        const Bytes pixels = show(surface);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.report);
        // The bottom row keeps the green clear colour, so nothing was drawn.
        EXPECT_EQ(row(pixels, 0), Bytes({0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255}))
            << c.report;
        // Zeroed before the surface goes out of scope, since that name was deleted above.
        name = 0;
    }
}

}  // namespace
