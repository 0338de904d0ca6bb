// RenderSurface.h: the quad that draws one texture over the whole of a target frame
// buffer (each screen shows its off-screen scene this way). Depends on MeshInterface,
// NodeShadable and Shader; needs the GL context current throughout.
// The surface makes its own vertex array and buffers at its first render (its load) and
// holds one reference on its shader, which samples texture unit 0 without uniforms
// ("assets/engine basics/DefaultRenderSurface" is the engine's pair).
#pragma once

#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/shader/NodeShadable.h"

class RenderSurface : public MeshInterface, public NodeShadable {
public:
    // shader must not be null.
    explicit RenderSurface(Shader* shader);
    // Unloads (the shader too), releases the shader.
    ~RenderSurface() override;

    // Loads the shader and builds the vertex array and buffers wired to it.
    void load() override;
    // Deletes the GL objects and unloads the shader (shared: every holder loses it).
    void unload() override;

    // Draws textureId over frame buffer targetFrameBufferId with blending off and depth
    // testing off. Afterwards blending is on, depth testing as it was found, vertex array
    // 0 bound; the program and the frame buffer stay bound. Regenerates the texture's
    // mipmaps when the minification filter uses them.
    void render(GLuint textureId, GLuint targetFrameBufferId);
    using MeshInterface::render;
};
