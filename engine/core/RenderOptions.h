// RenderOptions.h: the render state carried down the scene graph with the MatrixStack.
// Depends on Node.h; lights and shaders are borrowed pointers, never released here.
#pragma once

#include "engine/core/Node.h"

#include <vector>

class Light;
class Shader;

// Render state of one pass.
class RenderOptions : public Node {
public:
    std::vector<Light*>* lights = nullptr;
    unsigned int currentVao = 0;
    unsigned int currentProgram = 0;
    Shader* shader = nullptr;
    Shader* overrideShader = nullptr;  // whoever sets it restores the previous value
    bool alphaEnabled = true;
    bool depthEnabled = true;
    float clearColour[4] = {0.f, 0.f, 0.f, 1.f};
};

// The game's render state: adds the blurred-depth texture and the key-sequence toggle.
class VoxRenderOptions : public RenderOptions {
public:
    unsigned int blurredDepthTexture = 0;
    bool cheatCodeActive = false;

    explicit VoxRenderOptions(bool cheatCodeActive = false) : cheatCodeActive(cheatCodeActive) {}
};
