/*
 * Root of an interface. The constructor makes the physics world shared by all elements, the
 * orthographic camera, a debug drawer installed on that world, and a texture shader for the cursor
 * image. update first runs the element tree, then casts a ray parallel to z through the mouse and
 * walks the tree with hitTest, marking each mouse-enabled element that has a shape; the elements
 * act on those marks at the next update. render swaps in the camera's matrices and puts back the
 * caller's matrices, override shader and depth test afterwards.
 */
#include "engine/ui/UILayer.h"

#include "engine/core/Log.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/Mouse.h"
#include "engine/core/RenderOptions.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponentMVP.h"
#include "engine/graphics/shader/ShaderComponentTexture.h"
#include "engine/physics/BulletDebugDrawer.h"
#include "engine/physics/BulletWorld.h"

#include <GL/glew.h>
#include <btBulletDynamicsCommon.h>

namespace {

// The cursor image's side in interface units, applied as its holder's scale.
constexpr float CURSOR_SIZE = 32.f;
// Half the ray's length along z; the camera's near and far planes also lie at 1000 either side.
constexpr float RAY_DEPTH = 1000.f;

}  // namespace

UILayer::UILayer(float left, float right, float bottom, float top)
    : NodeUI(new BulletWorld(glm::vec3(0.f, -9.8f, 0.f)), true),
      cam(left, right, bottom, top, -1000.f, 1000.f),
      bulletDebugDrawer(new BulletDebugDrawer(world->world)),
      shader(new ComponentShaderBase(true)) {
    shader->components.push_back(new ShaderComponentTexture(shader));
    shader->components.push_back(new ShaderComponentMVP(shader));
    shader->compileShader();
    // The layer's own reference, given back in the destructor.
    ++shader->referenceCount;
    // Mode 0 installs the drawer on the world without drawing anything.
    bulletDebugDrawer->setDebugMode(0);
    world->world->setDebugDrawer(bulletDebugDrawer);
    // Added without a wrapper, so the drawer itself is the child that update checks for being
    // last.
    childTransform->addChild(bulletDebugDrawer, false);
}

UILayer::~UILayer() {
    // The world may outlive the drawer (the elements still count on it).
    world->world->setDebugDrawer(nullptr);
    shader->release();
    shader = nullptr;
}

void UILayer::resize(float left, float right, float bottom, float top) {
    cam.left = left;
    cam.top = top;
    cam.bottom = bottom;
    cam.right = right;
    // E.g. an 800 by 600 window sets the camera to 0..800 by 0..600 and the layer to 800 by 600
    // pixels.
    setWidth(right - left);
    setHeight(top - bottom);
}

void UILayer::update(Step* step) {
    // The tree first: the elements raise the events of the previous frame's ray. This
    // frame's ray, cast below, reaches them at the next update (see the header).
    childTransform->update(step);
    // Keeps the drawer as the last child after elements have been added behind it.
    if (childTransform->children.empty() || childTransform->children.back() != bulletDebugDrawer) {
        childTransform->addChild(bulletDebugDrawer, false);
    }
    const auto x = static_cast<float>(mouse->x);
    const auto y = static_cast<float>(mouse->y);
    if (mouseEnabled) {
        // The mouse coordinates serve directly as interface units; the ray runs through the whole
        // camera depth, so a body under the cursor is reached whatever its z.
        rayFrom = btVector3(x, y, -RAY_DEPTH);
        rayTo = btVector3(x, y, RAY_DEPTH);
        hitTest(this);
    }
    // The holder transform made in addMouseIndicator carries the position, while the sprite keeps
    // the holder's scale.
    if (mouseIndicator != nullptr) mouseIndicator->firstParent()->translate(x, y, 0.f, false);
}

void UILayer::hitTest(NodeChild* node) {
    if (auto* element = dynamic_cast<NodeUI*>(node)) {
        if (element->mouseEnabled && element->shape != nullptr) {
            // Elements that are not mouse-enabled or have no shape keep their previous
            // hitThisFrame.
            element->hitThisFrame = element->rayHits(rayFrom, rayTo);
        }
        // Children are tested whether or not this element was hit.
        for (NodeUI* child : element->childElements()) hitTest(child);
    } else if (auto* entity = dynamic_cast<Entity*>(node)) {
        // Entities are entered through their child transform and plain transforms through all
        // their children; any other node ends the walk there.
        hitTest(entity->childTransform);
    } else if (auto* transform = dynamic_cast<Transform*>(node)) {
        for (NodeChild* child : transform->children) hitTest(child);
    }
}

void UILayer::render(MatrixStack* stack, RenderOptions* options) {
    const bool depthWasOn = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    if (depthWasOn) glDisable(GL_DEPTH_TEST);
    // Saved before drawing, so matrices or override shaders changed by the elements do not reach
    // the caller's later passes.
    Shader* const savedOverride = options->overrideShader;
    const glm::mat4 savedProjection = stack->projectionMatrix;
    const glm::mat4 savedView = stack->viewMatrix;

    stack->pushMatrix();
    const glm::mat4 projection = cam.getProjectionMatrix();
    const glm::mat4 view = cam.getViewMatrix();
    stack->setProjectionMatrix(&projection);
    stack->setViewMatrix(&view);
    // A hidden layer skips only the drawing; the state below is still put back.
    if (visible) childTransform->render(stack, options);

    stack->setProjectionMatrix(&savedProjection);
    stack->setViewMatrix(&savedView);
    stack->popMatrix();
    options->overrideShader = savedOverride;
    if (depthWasOn) glEnable(GL_DEPTH_TEST);
}

Sprite* UILayer::addMouseIndicator() {
    if (mouseIndicator != nullptr) velk::fatal("mouse already exists");
    mouseIndicator = new Sprite(shader);
    // The true argument wraps the sprite in a new holder transform, which receives the scale here
    // and the mouse position on each update.
    Transform* holder = childTransform->addChild(mouseIndicator, true);

    auto* cursor = new Texture("assets/engine basics/cursor.png", true, true, true);
    cursor->load();
    MeshInterface* mesh = mouseIndicator->mesh;
    mesh->pushTexture2D(cursor);

    holder->scale(CURSOR_SIZE, CURSOR_SIZE, 1.f, true);
    // Nearest filtering keeps the cursor's texels sharp when scaled to 32 units.
    mesh->magFilter = GL_NEAREST;
    mesh->minFilter = GL_NEAREST;
    // From the unit square centred on the origin to x 0..1, y -1..0: the image's top-left
    // corner is the mouse point.
    for (Vertex& vertex : mesh->vertices) {
        // E.g. the corner (-0.5, 0.5) moves to (0, 0), the mouse point.
        vertex.x += 0.5f;
        vertex.y -= 0.5f;
    }
    // Marks the edited vertices so the mesh picks them up.
    mesh->dirty = true;
    return mouseIndicator;
}
