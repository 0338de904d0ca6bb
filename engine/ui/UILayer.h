// UILayer.h: the root of one user interface, held by a screen. It owns what the
// elements of one interface share: the physics world of their picking bodies, an
// orthographic camera in window pixels (origin at the lower left, y up), the picking
// ray, an optional cursor image and a physics debug drawer kept as its last child.
// Depends on NodeUI, BulletWorld, BulletDebugDrawer, OrthographicCamera, Sprite,
// Texture, ComponentShaderBase (texture and projection components), Mouse and Bullet.
//
// Every element of the interface must be built on the layer's world (the layer's
// NodeBulletBody::world). The world is counted by the bodies' nodes: the layer never
// deletes it; it goes with the last element.
//
// Click latency: an update first updates the element tree, which delivers the hits that
// the previous update's ray left on the elements, and only then casts this frame's ray.
// So a press registers only once the cursor has rested over an element for one frame,
// and after building or a re-layout one more frame passes per level of nesting before
// the elements' places (and colliders) settle.
#pragma once

#include "engine/graphics/OrthographicCamera.h"
#include "engine/ui/NodeUI.h"

#include <LinearMath/btVector3.h>

class BulletDebugDrawer;
class ComponentShaderBase;
class Sprite;

class UILayer : public NodeUI {
public:
    // The current picking ray along z through the mouse point.
    btVector3 rayFrom{0.f, 0.f, 0.f};
    btVector3 rayTo{0.f, 0.f, 0.f};
    // The cursor image; null until addMouseIndicator.
    Sprite* mouseIndicator = nullptr;
    // Maps interface coordinates onto the viewport. Not in any tree: its world
    // position is the origin.
    OrthographicCamera cam;
    // The layer's child, kept last; installed as the world's debug drawer (mode 0).
    BulletDebugDrawer* bulletDebugDrawer;
    // Draws the cursor image (texture, then projection component); one reference held.
    ComponentShaderBase* shader;

    // Builds the world and the camera over the given bounds (GL context needed). Screens
    // build it with zeros and size it with resize on every update.
    UILayer(float left, float right, float bottom, float top);
    // Gives back the shader reference; the elements, the cursor image and the drawer go
    // with the tree, the world with its last body.
    ~UILayer() override;

    // The camera's bounds, then the layer's width and height (right - left, top -
    // bottom, classified as any size: 1 or less is a ratio of no parent, so 0), which
    // re-measures the ratio sizes of the elements.
    void resize(float left, float right, float bottom, float top);
    // Updates the elements, keeps the drawer last, casts the picking ray through the
    // mouse (while mouse-enabled) and moves the cursor image to the mouse.
    void update(Step* step) override;
    // Marks every mouse-enabled element at or below node with whether the current ray
    // picks it, whatever lies above or below it.
    void hitTest(NodeChild* node);
    // Draws the tree in window pixels without depth testing, the cursor image on top;
    // the stack's matrices, the override shader and the depth test are put back.
    void render(MatrixStack* stack, RenderOptions* options) override;
    // The cursor image "assets/engine basics/cursor.png", 32 by 32 pixels, hanging right
    // of and below the mouse point (its top-left corner). A second call is fatal:
    // "mouse already exists".
    Sprite* addMouseIndicator();
};
