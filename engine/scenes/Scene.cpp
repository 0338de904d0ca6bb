#include "engine/scenes/Scene.h"

#include "engine/core/Keyboard.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/Mouse.h"
#include "engine/core/NodeResource.h"
#include "engine/core/RenderOptions.h"
#include "engine/graphics/PerspectiveCamera.h"
#include "engine/graphics/RenderSurface.h"
#include "engine/graphics/StandardFrameBuffer.h"
#include "engine/graphics/shader/BlurShader.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponentDepth.h"
#include "engine/graphics/shader/ShaderComponentMVP.h"
#include "engine/graphics/shader/ShaderComponentNormals.h"
#include "engine/scenes/Game.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

namespace {

// A pass shader: the projection places the geometry (the effect components set no
// gl_Position of their own), the effect component colours it.
template <typename Effect>
ComponentShaderBase* passShader() {
    auto* shader = new ComponentShaderBase(true);
    shader->components.push_back(new ShaderComponentMVP(shader));
    shader->components.push_back(new Effect(shader));
    shader->compileShader();
    return shader;
}

// Binds a pass's frame buffer and clears all of it: the pass draws a whole picture, and
// a depth buffer left from before (or never cleared) would hide everything.
void bindAndClear(StandardFrameBuffer* frameBuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer->frameBufferId);
    GLfloat clearColour[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glDisable(GL_SCISSOR_TEST);  // the render core turns it on again
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
}

}  // namespace

Scene::Scene(Game* game)
    : depthFrameBuffer(new StandardFrameBuffer()),
      normalsFrameBuffer(new StandardFrameBuffer()),
      blurredDepthFrameBuffer(new StandardFrameBuffer()),
      depthShader(nullptr),
      blurShader(new BlurShader()),
      normalsShader(nullptr),
      blurSurface(new RenderSurface(blurShader)),
      game(game),
      mouse(Mouse::getInstance()),
      keyboard(Keyboard::getInstance()),
      activeCamera(new PerspectiveCamera()) {
    cameras.push_back(activeCamera);
    childTransform->addChild(activeCamera, true);
    // Assembled here, made into GL programs by load or by the pass that needs them.
    normalsShader = passShader<ShaderComponentNormals>();
    depthShader = passShader<ShaderComponentDepth>();
}

Scene::~Scene() {
    cameras.clear();
    activeCamera = nullptr;
    lights.clear();
    velk::deleteUnlessHeld(depthFrameBuffer);
    velk::deleteUnlessHeld(blurredDepthFrameBuffer);
    velk::deleteUnlessHeld(depthShader);
    velk::deleteUnlessHeld(normalsShader);
    velk::deleteUnlessHeld(normalsFrameBuffer);
    depthFrameBuffer = blurredDepthFrameBuffer = normalsFrameBuffer = nullptr;
    depthShader = normalsShader = nullptr;
    // Its release of the blur shader deletes that too, unless another holder has it.
    delete blurSurface;
    blurSurface = nullptr;
    blurShader = nullptr;
    // The Entity part deletes the root and everything under it, cameras and lights too.
}

void Scene::update(Step* step) {
    if (game != nullptr && keyboard->keyJustDown(GLFW_KEY_F12)) game->takeScreenshot();
    childTransform->update(step);
}

void Scene::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
    glEnable(GL_SCISSOR_TEST);
    if (renderOptions->depthEnabled) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (renderOptions->alphaEnabled) {
        glEnable(GL_ALPHA_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBlendEquation(GL_FUNC_ADD);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    renderOptions->lights = &lights;

    matrixStack->pushMatrix();
    matrixStack->resetCurrentMatrix();
    const glm::mat4 projection = activeCamera->getProjectionMatrix();
    const glm::mat4 view = activeCamera->getViewMatrix();
    matrixStack->setProjectionMatrix(&projection);
    matrixStack->setViewMatrix(&view);
    if (visible) childTransform->render(matrixStack, renderOptions);
    matrixStack->popMatrix();
}

void Scene::load() {
    blurSurface->load();
    depthShader->load();
    blurredDepthFrameBuffer->load();
    depthFrameBuffer->load();
    normalsShader->load();
    normalsFrameBuffer->load();
    childTransform->load();
    loaded = true;
}

void Scene::unload() {
    depthFrameBuffer->unload();
    blurredDepthFrameBuffer->unload();
    depthShader->unload();
    blurSurface->unload();
    normalsShader->unload();
    normalsFrameBuffer->unload();
    childTransform->unload();
    loaded = false;
}

void Scene::resizeToViewport(StandardFrameBuffer* frameBuffer) const {
    if (game == nullptr) return;
    // A negative size would wrap to a huge unsigned one.
    const unsigned width = game->viewportWidth > 0 ? static_cast<unsigned>(game->viewportWidth) : 0u;
    const unsigned height = game->viewportHeight > 0 ? static_cast<unsigned>(game->viewportHeight) : 0u;
    frameBuffer->resize(width, height);
}

void Scene::renderWithShader(StandardFrameBuffer* frameBuffer, ComponentShaderBase* shader,
                             MatrixStack* matrixStack, RenderOptions* renderOptions) {
    Shader* const saved = renderOptions->overrideShader;
    resizeToViewport(frameBuffer);
    if (!frameBuffer->loaded) frameBuffer->load();
    bindAndClear(frameBuffer);
    if (!shader->loaded) shader->load();
    shader->makeDirty();
    renderOptions->overrideShader = shader;
    // The base's own render: a derived screen's render would draw its whole frame again.
    Scene::render(matrixStack, renderOptions);
    renderOptions->overrideShader = saved;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Scene::renderDepth(MatrixStack* matrixStack, RenderOptions* renderOptions) {
    renderWithShader(depthFrameBuffer, depthShader, matrixStack, renderOptions);
}

void Scene::renderNormals(MatrixStack* matrixStack, RenderOptions* renderOptions) {
    renderWithShader(normalsFrameBuffer, normalsShader, matrixStack, renderOptions);
}

void Scene::renderBlurredDepth(MatrixStack* matrixStack, VoxRenderOptions* renderOptions) {
    Shader* const saved = renderOptions->overrideShader;
    resizeToViewport(depthFrameBuffer);
    bindAndClear(depthFrameBuffer);
    renderOptions->overrideShader = depthShader;
    Scene::render(matrixStack, renderOptions);

    resizeToViewport(blurredDepthFrameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, blurredDepthFrameBuffer->frameBufferId);
    blurSurface->render(depthFrameBuffer->frameBufferChannels[0].id, blurredDepthFrameBuffer->frameBufferId);
    renderOptions->blurredDepthTexture = blurredDepthFrameBuffer->frameBufferChannels[0].id;

    renderOptions->overrideShader = saved;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
