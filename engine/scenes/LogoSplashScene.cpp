/*
 * Base for logo splash scenes. The constructor builds the logo shader from MVP, texture, optional
 * diffuse and HSV components. It also sets up a camera fixed at the given position and angles, and
 * an interface layer holding a cursor sprite; loadLogoMesh and loadKeptTexture build textured
 * logos with that shader. Each update asks animate whether the splash is over and, if so, or when
 * Enter is released, requests a switch to nextSceneKey that deletes this scene. render draws the
 * scene into an offscreen frame buffer, shows it through a render surface, then draws the
 * interface layer.
 */
#include "engine/scenes/LogoSplashScene.h"

#include "engine/core/Keyboard.h"
#include "engine/core/Log.h"
#include "engine/core/Mouse.h"
#include "engine/core/NodeResource.h"
#include "engine/core/RenderOptions.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Velk.h"
#include "engine/graphics/MeshEntity.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/MousePerspectiveCamera.h"
#include "engine/graphics/ObjLoader.h"
#include "engine/graphics/RenderSurface.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/StandardFrameBuffer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TriMesh.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/Shader.h"
#include "engine/graphics/shader/ShaderComponentDiffuse.h"
#include "engine/graphics/shader/ShaderComponentHsv.h"
#include "engine/graphics/shader/ShaderComponentMVP.h"
#include "engine/graphics/shader/ShaderComponentTexture.h"
#include "engine/scenes/Game.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <vector>

LogoSplashScene::LogoSplashScene(Game* game, bool lit, const glm::vec3& cameraPosition, float yaw, float pitch)
    : Scene(game),
      logoShader(new ComponentShaderBase(true)),
      hsvComponent(new ShaderComponentHsv(logoShader, 0.f, 1.f, 1.f)),
      screenSurfaceShader(new Shader("assets/engine basics/DefaultRenderSurface", false, true)),
      screenSurface(new RenderSurface(screenSurfaceShader)),
      screenFrameBuffer(new StandardFrameBuffer()),
      uiLayer(0.f, 0.f, 0.f, 0.f),
      mouseIndicator(nullptr) {
    // Every component is pushed before compileShader; the diffuse one is added only when lit is
    // set.
    logoShader->components.push_back(new ShaderComponentMVP(logoShader));
    logoShader->components.push_back(new ShaderComponentTexture(logoShader));
    if (lit) logoShader->components.push_back(new ShaderComponentDiffuse(logoShader));
    logoShader->components.push_back(hsvComponent);
    logoShader->compileShader();

    // The splash camera starts in its final orientation rather than easing into it.
    auto* camera = new PerspectiveCamera();
    childTransform->addChild(camera, true);
    cameras.push_back(camera);
    camera->farClip = 1000.f;
    camera->nearClip = 0.001f;
    // The position goes on the camera's parent transform, which the arrow keys move in update,
    // while the orientation goes on the camera's own child transform.
    camera->firstParent()->translate(cameraPosition, true);
    camera->yaw = yaw;
    camera->pitch = pitch;
    const glm::quat orientation = camera->calcOrientation();
    camera->lastOrientation = orientation;
    camera->childTransform->setOrientation(orientation);
    activeCamera = camera;

    // The cursor image, 32 by 32 pixels, its top-left corner on the mouse point (the unit
    // square shifted from around its origin to x 0..1, y -1..0).
    Texture* cursor = loadKeptTexture("assets/engine basics/cursor.png");
    // Kept in mouseIndicator so that update can move its holder to the mouse point each frame.
    mouseIndicator = new Sprite(nullptr);
    Transform* cursorHolder = uiLayer.childTransform->addChild(mouseIndicator, true);
    mouseIndicator->mesh->pushTexture2D(cursor);
    cursorHolder->scale(32.f, 32.f, 1.f, true);
    mouseIndicator->setShader(uiLayer.shader, true);
    for (Vertex& vertex : mouseIndicator->mesh->vertices) {
        vertex.x += 0.5f;
        vertex.y -= 0.5f;
    }
    mouseIndicator->mesh->dirty = true;
}

LogoSplashScene::~LogoSplashScene() {
    // The logo meshes still hold the logo shader: their release deletes it.
    velk::deleteUnlessHeld(logoShader);
    velk::deleteUnlessHeld(screenSurface);
    velk::deleteUnlessHeld(screenFrameBuffer);
    logoShader = nullptr;
    hsvComponent = nullptr;
    screenSurface = nullptr;
    screenSurfaceShader = nullptr;
    screenFrameBuffer = nullptr;
    // The interface layer (with the cursor image) goes next, then the scene graph.
}

Texture* LogoSplashScene::loadKeptTexture(const std::string& path) {
    auto* texture = new Texture(path, true, false, true);
    texture->load();
    // Loaded at once rather than in the scene's load, then registered in
    // ResourceManager::resources.
    ResourceManager::resources.push_back(texture);
    return texture;
}

MeshEntity* LogoSplashScene::loadLogoMesh(const std::string& path, Texture* texture) {
    std::vector<TriMesh*> meshes = velk::loadObj(path);
    if (meshes.empty()) velk::fatal("Logo model \"" + path + "\" holds no mesh");
    // Only the first shape is shown; nobody holds the others.
    for (size_t i = 1; i < meshes.size(); ++i) delete meshes[i];
    // The logo uses the scene's logo shader, so the lit and HSV components chosen in the
    // constructor apply to it.
    auto* logo = new MeshEntity(meshes.front(), logoShader, true);
    logo->mesh->pushTexture2D(texture);
    return logo;
}

float LogoSplashScene::cameraSpeed() const {
    const auto* freeLook = dynamic_cast<const MousePerspectiveCamera*>(activeCamera);
    // A camera that is not a MousePerspectiveCamera, such as the plain PerspectiveCamera the
    // constructor makes, moves 1 unit per update.
    return freeLook != nullptr ? freeLook->speed : 1.f;
}

void LogoSplashScene::update(Step* step) {
    const bool over = animate(step);
    // Without a game the splash never hands over, but it still animates and moves the camera.
    if (game != nullptr) {
        // Both requests name the same key with deletion, so an animation ending in the same update
        // as Enter only repeats the request. The Game carries it out at frame end, after this
        // update returns.
        if (over) game->switchScene(true, nextSceneKey);
        if (keyboard->keyJustUp(GLFW_KEY_ENTER)) game->switchScene(true, nextSceneKey);
    }

    // Per update, not scaled by time; opposite keys cancel.
    const float k = cameraSpeed();
    Transform* cameraHolder = activeCamera->firstParent();
    // Example: with speed 1, holding Up for 30 updates moves the camera 30 units along its rotated
    // forward vector, whatever the frame time.
    if (keyboard->keyDown(GLFW_KEY_UP)) cameraHolder->translate(activeCamera->forwardVectorRotated * k, true);
    if (keyboard->keyDown(GLFW_KEY_DOWN)) cameraHolder->translate(-activeCamera->forwardVectorRotated * k, true);
    if (keyboard->keyDown(GLFW_KEY_LEFT)) cameraHolder->translate(-activeCamera->rightVectorRotated * k, true);
    if (keyboard->keyDown(GLFW_KEY_RIGHT)) cameraHolder->translate(activeCamera->rightVectorRotated * k, true);

    Scene::update(step);

    int width = 0;
    int height = 0;
    if (velk::window != nullptr) glfwGetWindowSize(velk::window, &width, &height);
    // The layer is fitted to the window size on each update; with no window, both sizes are 0.
    uiLayer.resize(0.f, static_cast<float>(width), 0.f, static_cast<float>(height));
    uiLayer.update(step);
    mouseIndicator->firstParent()->translate(static_cast<float>(mouse->x), static_cast<float>(mouse->y), 0.f, false);
}

void LogoSplashScene::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
    resizeToViewport(screenFrameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFrameBuffer->frameBufferId);
    // Cleared with the render options' colour, which stays as the background wherever no logo is
    // drawn.
    const float* clear = renderOptions->clearColour;
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The base's render core: this render would draw the whole frame again.
    Scene::render(matrixStack, renderOptions);
    screenSurface->render(screenFrameBuffer->frameBufferChannels[0].id, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The interface layer, and the cursor with it, is drawn after the default frame buffer is
    // bound, over the scene image.
    uiLayer.render(matrixStack, renderOptions);
}

void LogoSplashScene::load() {
    Scene::load();
    // The surface, frame buffer and layer load after the scene itself, and unload releases them in
    // the reverse order.
    screenSurface->load();
    screenFrameBuffer->load();
    uiLayer.load();
}

void LogoSplashScene::unload() {
    uiLayer.unload();
    screenFrameBuffer->unload();
    screenSurface->unload();
    Scene::unload();
}
