// The scene base on the test window: what the constructor builds, the GL state and
// matrices the render core leaves, the depth, normals and blurred-depth passes read back
// from their frame buffers, load and unload, and what deletion spares.
#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"
#include "engine/core/Step.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/PerspectiveCamera.h"
#include "engine/graphics/Plane.h"
#include "engine/graphics/RenderSurface.h"
#include "engine/graphics/StandardFrameBuffer.h"
#include "engine/graphics/shader/BlurShader.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponentMVP.h"
#include "graphics/OffscreenTarget.h"
#include "SceneTestSupport.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using velk::test::Bytes;
using velk::test::GameGLTest;
using velk::test::OffscreenTarget;

namespace {

using SceneTest = GameGLTest;

// Turns the scene's camera to look along -z at once and puts a white unit plane 2 units
// in front of it, filling the middle of the picture.
Plane* lookAtWhitePlane(Scene& scene) {
    // The camera's new orientation is written to both its transform and lastOrientation before its
    // update runs.
    auto* camera = dynamic_cast<PerspectiveCamera*>(scene.activeCamera);
    camera->yaw = 90.f;
    const glm::quat facing = camera->calcOrientation();
    camera->childTransform->setOrientation(facing);
    camera->lastOrientation = facing;
    camera->update(&velk::step);

    // The plane gets a shader of its own with only the MVP component. The tests expect its pixels
    // to come out full white.
    auto* white = new ComponentShaderBase(true);
    white->components.push_back(new ShaderComponentMVP(white));
    white->compileShader();
    auto* plane = new Plane(glm::vec3(0.f, 0.f, 2.f), 1.f);
    plane->setShader(white);
    scene.childTransform->addChild(plane, true);
    return plane;
}

// The pixel (x, y) of a frame buffer's colour texture.
Bytes texturePixel(const FrameBufferInterface& buffer, int x, int y) {
    int w = 0;
    int h = 0;
    unsigned char* pixels = buffer.getPixelData(&w, &h);
    // Pixels come four bytes each, row by row, w to a row. For example, (32, 32) in a 64-wide
    // buffer starts at byte (32 * 64 + 32) * 4 = 8320. The array was allocated with new[], and it
    // is freed once the four bytes are copied.
    const unsigned char* p = pixels + (y * w + x) * 4;
    Bytes out(p, p + 4);
    delete[] pixels;
    return out;
}

void expectNear(const Bytes& pixel, const Bytes& expected, int tolerance, const char* what) {
    ASSERT_EQ(pixel.size(), expected.size()) << what;
    for (size_t i = 0; i < pixel.size(); ++i) EXPECT_NEAR(pixel[i], expected[i], tolerance) << what << " [" << i << "]";
}

std::string label(GLuint texture) {
    char text[32] = {};
    GLsizei length = 0;
    // length receives the number of characters written, without the terminator; with this buffer
    // that is at most 31. It is 0 for an unlabelled texture, which yields an empty string.
    glGetObjectLabel(GL_TEXTURE, texture, sizeof text, &length, text);
    return std::string(text, static_cast<size_t>(length));
}

GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

TEST_F(SceneTest, BuildsItsCameraAndPassObjectsAndRenderSetsTheFrameState) {
    // The scene is built without a game. The expected buffer size of 64 by 64 equals the fixture's
    // window size.
    auto* scene = new Scene(nullptr);
    ASSERT_EQ(scene->cameras.size(), 1u);
    EXPECT_EQ(scene->cameras[0], scene->activeCamera);
    ASSERT_NE(dynamic_cast<PerspectiveCamera*>(scene->activeCamera), nullptr);
    ASSERT_EQ(scene->childTransform->children.size(), 1u);
    auto* holder = dynamic_cast<Transform*>(scene->childTransform->children[0]);
    ASSERT_NE(holder, nullptr) << "the camera sits under a transform of its own";
    ASSERT_EQ(holder->children.size(), 1u);
    EXPECT_EQ(holder->children[0], static_cast<NodeChild*>(scene->activeCamera));
    for (StandardFrameBuffer* buffer :
         {scene->depthFrameBuffer, scene->normalsFrameBuffer, scene->blurredDepthFrameBuffer}) {
        EXPECT_EQ(buffer->width, 64u);
        EXPECT_EQ(buffer->height, 64u);
        EXPECT_EQ(buffer->referenceCount, 0);
    }
    for (ComponentShaderBase* shader : {scene->depthShader, scene->normalsShader}) {
        EXPECT_TRUE(shader->isCompiled);
        EXPECT_FALSE(shader->loaded) << "programs are made by load or by the pass";
        EXPECT_TRUE(shader->autoRelease);
    }
    EXPECT_EQ(scene->blurSurface->shader, scene->blurShader);
    // This count of 1 is the blur surface's hold, which the deletion test later expects the
    // surface to give back.
    EXPECT_EQ(scene->blurShader->referenceCount, 1);
    EXPECT_FALSE(scene->loaded);
    EXPECT_TRUE(scene->lights.empty());

    lookAtWhitePlane(*scene);
    scene->load();
    OffscreenTarget target(64, 64);
    const glm::mat4 saved = glm::translate(glm::mat4(1.f), glm::vec3(1.f, 2.f, 3.f));
    const glm::mat4 current = glm::scale(glm::mat4(1.f), glm::vec3(2.f));
    const Bytes white = {255, 255, 255, 255};
    const Bytes clear = {0, 0, 0, 0};

    // Each case gives the alpha and depth flags of the options, whether blending was on before the
    // render, and whether the scene is visible.
    const struct {
        bool alpha, depth, blendBefore, visible;
    } cases[] = {
        {true, true, false, true},   {true, false, false, true}, {false, true, false, true},
        {false, false, true, true},  {false, true, true, false}, {true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "alpha " << c.alpha << " depth " << c.depth << " blend before "
                                          << c.blendBefore << " visible " << c.visible);
        // Scissor off, blend factors ONE/ZERO and the MAX equation are set before each render, so
        // the checks can tell which state the render changed and which it left alone. Under GL_MAX
        // the factors are ignored, so the white plane stays white whether or not blending ends up
        // on.
        glDisable(GL_SCISSOR_TEST);
        glScissor(0, 0, 64, 64);
        c.blendBefore ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        glBlendEquation(GL_MAX);  // white over anything stays white
        // The stack holds one saved matrix and has a different current one. Both must be unchanged
        // after the render, so the render's pushes and pops must balance.
        MatrixStack stack;
        stack.currentModelMatrix = saved;
        stack.pushMatrix();
        stack.currentModelMatrix = current;
        RenderOptions options;
        options.alphaEnabled = c.alpha;
        options.depthEnabled = c.depth;
        scene->visible = c.visible;

        const Bytes pixels = target.draw(scene, &stack, &options);

        EXPECT_EQ(target.pixel(pixels, 32, 32), c.visible ? white : clear);
        // Pixel (1, 1) lies outside the plane, so it stays clear in every case.
        EXPECT_EQ(target.pixel(pixels, 1, 1), clear);
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), c.depth);
        EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), c.alpha);
        // With alpha on, the render enables blending with SRC_ALPHA, ONE_MINUS_SRC_ALPHA and
        // FUNC_ADD. With alpha off, the enable, the factors and the equation keep the values set
        // at the top of the loop.
        EXPECT_EQ(glIsEnabled(GL_BLEND), c.alpha || c.blendBefore) << "without alpha blending stays as found";
        EXPECT_EQ(integer(GL_BLEND_SRC_RGB), c.alpha ? GL_SRC_ALPHA : GL_ONE);
        EXPECT_EQ(integer(GL_BLEND_DST_RGB), c.alpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ZERO);
        EXPECT_EQ(integer(GL_BLEND_EQUATION_RGB), c.alpha ? GL_FUNC_ADD : GL_MAX);
        EXPECT_EQ(options.lights, &scene->lights);
        EXPECT_EQ(stack.projectionMatrix, scene->activeCamera->getProjectionMatrix());
        EXPECT_EQ(stack.viewMatrix, scene->activeCamera->getViewMatrix());
        ASSERT_EQ(stack.matrixStack.size(), 1u) << "the saved list is as it was";
        EXPECT_EQ(stack.matrixStack[0], saved);
        EXPECT_EQ(stack.currentModelMatrix, current) << "the current model matrix is as it was";
    }
    // The MAX equation set in the loop is undone so that later drawing blends normally.
    glBlendEquation(GL_FUNC_ADD);
    delete scene;
    expectNoGLError("render");
}

TEST_F(SceneTest, PassesDrawWithTheirShadersIntoBuffersOfTheViewportSize) {
    auto* scene = new Scene(nullptr);
    // The scene was built without a game, so it is pointed back at this one. The passes are
    // expected to follow the game's viewport, as the resize further down checks.
    Game game({"scene", scene}, false);
    scene->game = &game;
    Plane* plane = lookAtWhitePlane(*scene);
    scene->load();
    game.setViewport(0, 0, 64, 64);
    MatrixStack stack;
    RenderOptions options;
    // Vertex attribute locations differ between programs: point the plane at the pass's.
    auto pointPlaneAt = [&](Shader* shader) { plane->mesh->configureDefaultVertexAttributes(shader); };

    // gl_FragCoord.w is 1 / 2 at a distance of 2: half grey.
    pointPlaneAt(scene->depthShader);
    // After each pass the override shader is cleared and the default frame buffer, 0, is bound
    // again.
    scene->renderDepth(&stack, &options);
    EXPECT_EQ(options.overrideShader, nullptr) << "the override is put back";
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING), 0);
    expectNear(texturePixel(*scene->depthFrameBuffer, 32, 32), {128, 128, 128, 255}, 1, "depth");

    // The plane's normal (0, 0, 1) mapped to colour.
    pointPlaneAt(scene->normalsShader);
    // The expected 128, 128, 255 is (0, 0, 1) * 0.5 + 0.5, scaled to 255.
    scene->renderNormals(&stack, &options);
    EXPECT_EQ(options.overrideShader, nullptr);
    expectNear(texturePixel(*scene->normalsFrameBuffer, 32, 32), {128, 128, 255, 255}, 1, "normals");

    // The blur of an even area keeps its colour; the result's texture is published.
    pointPlaneAt(scene->depthShader);
    // VoxRenderOptions carries the blurredDepthTexture field that the pass fills in.
    VoxRenderOptions vox;
    scene->renderBlurredDepth(&stack, &vox);
    EXPECT_EQ(vox.overrideShader, nullptr);
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING), 0);
    ASSERT_NE(vox.blurredDepthTexture, 0u);
    EXPECT_EQ(vox.blurredDepthTexture, scene->blurredDepthFrameBuffer->frameBufferChannels[0].id);
    expectNear(texturePixel(*scene->blurredDepthFrameBuffer, 32, 32), {128, 128, 128, 255}, 2, "blurred depth");

    // Same viewport: the same GL objects (a label put on them stays; GL may hand a
    // deleted name out again, so the names alone would not show it).
    FrameBufferInterface* depth = scene->depthFrameBuffer;
    // The buffer and texture names are taken before the second pass so they can be compared after
    // it.
    const GLuint fbo = depth->frameBufferId;
    const GLuint texture = depth->frameBufferChannels[0].id;
    glObjectLabel(GL_TEXTURE, texture, -1, "kept");
    scene->renderDepth(&stack, &options);
    EXPECT_EQ(depth->frameBufferId, fbo);
    EXPECT_EQ(depth->frameBufferChannels[0].id, texture);
    EXPECT_EQ(label(depth->frameBufferChannels[0].id), "kept") << "the buffer was made anew";

    // A grown viewport: the pass draws into a buffer made at the new size.
    game.setViewport(0, 0, 96, 80);
    // At 96 by 80 the centre is (48, 40), the pixel checked below. The empty label shows that the
    // texture is a new object.
    scene->renderDepth(&stack, &options);
    EXPECT_EQ(depth->width, 96u);
    EXPECT_EQ(depth->height, 80u);
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, depth->frameBufferChannels[0].id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 96);
    EXPECT_EQ(label(depth->frameBufferChannels[0].id), "");
    expectNear(texturePixel(*depth, 48, 40), {128, 128, 128, 255}, 1, "depth after the resize");
    scene->renderNormals(&stack, &options);
    EXPECT_EQ(scene->normalsFrameBuffer->width, 96u);
    expectNoGLError("passes");
}

TEST_F(SceneTest, LoadUnloadAndDeletionSpareWhatAnotherHolderKeeps) {
    auto* scene = new Scene(nullptr);
    lookAtWhitePlane(*scene);
    // load marks the scene, its root transform, the blur surface and all three shaders as loaded,
    // each shader with a program. unload undoes all of that and also empties the three frame
    // buffers.
    scene->load();
    EXPECT_TRUE(scene->loaded);
    EXPECT_TRUE(scene->childTransform->loaded);
    EXPECT_TRUE(scene->blurSurface->loaded);
    for (Shader* shader : std::vector<Shader*>{scene->blurShader, scene->depthShader, scene->normalsShader}) {
        EXPECT_TRUE(shader->loaded);
        EXPECT_NE(shader->programId, 0u);
    }
    scene->unload();
    EXPECT_FALSE(scene->loaded);
    EXPECT_FALSE(scene->childTransform->loaded);
    EXPECT_FALSE(scene->blurSurface->loaded);
    for (Shader* shader : std::vector<Shader*>{scene->blurShader, scene->depthShader, scene->normalsShader}) {
        EXPECT_FALSE(shader->loaded);
        EXPECT_EQ(shader->programId, 0u);
    }
    for (StandardFrameBuffer* buffer :
         {scene->depthFrameBuffer, scene->normalsFrameBuffer, scene->blurredDepthFrameBuffer}) {
        EXPECT_FALSE(buffer->loaded);
        EXPECT_EQ(buffer->frameBufferId, 0u);
    }
    // The scene is loaded again so the deletion below has live GL objects to delete or spare.
    scene->load();

    // Someone else holds the depth buffer, the normals shader and the blur shader.
    StandardFrameBuffer* heldBuffer = scene->depthFrameBuffer;
    ComponentShaderBase* heldShader = scene->normalsShader;
    BlurShader* heldBlur = scene->blurShader;
    // A raised reference count stands in for another holder of the object.
    ++heldBuffer->referenceCount;
    ++heldShader->referenceCount;
    ++heldBlur->referenceCount;
    // The GL names are read now because they are checked after the scene is gone.
    const GLuint heldFbo = heldBuffer->frameBufferId;
    const GLuint blurredFbo = scene->blurredDepthFrameBuffer->frameBufferId;
    const GLuint normalsFbo = scene->normalsFrameBuffer->frameBufferId;
    const GLuint depthProgram = scene->depthShader->programId;
    const GLuint heldProgram = heldShader->programId;
    // A program that is still in use is only flagged when deleted, and glIsProgram keeps reporting
    // it. None may be current, or the depth program would seem to survive.
    glUseProgram(0);
    delete scene;

    EXPECT_TRUE(glIsFramebuffer(heldFbo)) << "a held frame buffer survives the scene";
    EXPECT_TRUE(heldBuffer->loaded);
    EXPECT_TRUE(glIsProgram(heldProgram)) << "a held shader survives the scene";
    // The count of 1 that remains is the test's own increment.
    EXPECT_EQ(heldBlur->referenceCount, 1) << "the surface gave its count back";
    EXPECT_FALSE(glIsFramebuffer(blurredFbo));
    EXPECT_FALSE(glIsFramebuffer(normalsFbo));
    EXPECT_FALSE(glIsProgram(depthProgram));

    // The other holders' releases delete them.
    EXPECT_TRUE(heldBuffer->release());
    EXPECT_TRUE(heldShader->release());
    EXPECT_TRUE(heldBlur->release());
    EXPECT_FALSE(glIsFramebuffer(heldFbo));
    EXPECT_FALSE(glIsProgram(heldProgram));
    expectNoGLError("deletion");
}

}  // namespace
