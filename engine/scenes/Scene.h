// Scene.h: the base of every screen that Game runs. A scene is an Entity whose child
// transform is the scene root: everything under it is updated, drawn, loaded, unloaded
// and deleted with the scene. The base brings a default perspective camera, the camera
// and light lists, the F12 screenshot request and the render core that sets the frame's
// GL state from the RenderOptions, takes the active camera's matrices and draws the root;
// and three extra passes (depth, normals, blurred depth) with their frame buffers and
// shaders, which a screen may run before its main pass.
// Depends on Entity, Keyboard, Mouse, MatrixStack, RenderOptions, StandardFrameBuffer,
// ComponentShaderBase with the depth and normals components, BlurShader, RenderSurface,
// PerspectiveCamera and Light; the constructor needs the GL context current.
//
// A derived screen adds its nodes under the root, calls Scene::update from its update,
// binds its own frame buffer and calls Scene::render (qualified, not through the virtual
// call) from its render, and calls Scene::load and Scene::unload from its load and unload.
#pragma once

#include "engine/core/Entity.h"

#include <vector>

class BlurShader;
class Camera;
class ComponentShaderBase;
class Game;
class Keyboard;
class Light;
class Mouse;
class RenderSurface;
class StandardFrameBuffer;
class VoxRenderOptions;

class Scene : public Entity {
public:
    // The frame buffers and shaders below are made by the scene, which takes no count on
    // them: the destructor deletes each one only when nobody else holds it.
    StandardFrameBuffer* depthFrameBuffer;         // depth pass target, blur input
    StandardFrameBuffer* normalsFrameBuffer;       // normals pass target
    StandardFrameBuffer* blurredDepthFrameBuffer;  // blur target
    ComponentShaderBase* depthShader;              // one ShaderComponentDepth
    BlurShader* blurShader;                        // held through blurSurface's count
    ComponentShaderBase* normalsShader;            // one ShaderComponentNormals
    RenderSurface* blurSurface;                    // owned; draws through blurShader
    Game* game;                                    // not owned; may be null
    Mouse* mouse;
    Keyboard* keyboard;
    // The camera whose matrices render uses; lives in the scene graph.
    Camera* activeCamera;
    // Not owned (the scene graph owns them); the default camera first.
    std::vector<Camera*> cameras;
    // Not owned; handed to the shaders through RenderOptions::lights.
    std::vector<Light*> lights;

    // Only stores game: a game may build its first scene before its own construction.
    explicit Scene(Game* game);
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Draws the depth pass, blurs it into the blurred-depth buffer and publishes that
    // buffer's colour texture in renderOptions->blurredDepthTexture.
    virtual void renderBlurredDepth(MatrixStack* matrixStack, VoxRenderOptions* renderOptions);
    // Draw the scene into the depth or normals buffer with that pass's shader in place
    // of every node's own; frame buffer 0 is bound afterwards.
    virtual void renderDepth(MatrixStack* matrixStack, RenderOptions* renderOptions);
    virtual void renderNormals(MatrixStack* matrixStack, RenderOptions* renderOptions);

    // Asks the game for a screenshot when F12 went down this frame, then updates the root.
    void update(Step* step) override;
    // The render core. Leaves the scissor, depth, alpha and blend state it set, the
    // lights pointer and the camera's matrices in place for what is drawn after it; the
    // matrix stack's saved list and current model matrix are as they were.
    void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
    void load() override;
    void unload() override;

protected:
    // Brings a frame buffer to the game's viewport size (nothing without a game).
    void resizeToViewport(StandardFrameBuffer* frameBuffer) const;

private:
    void renderWithShader(StandardFrameBuffer* frameBuffer, ComponentShaderBase* shader,
                          MatrixStack* matrixStack, RenderOptions* renderOptions);
};
