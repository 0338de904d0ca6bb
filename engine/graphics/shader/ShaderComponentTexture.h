// ShaderComponentTexture.h: samples up to MAX_TEXTURES textures of the drawn mesh
// into the working colour (the first replaces the vertex colour, each further one is
// mixed in half and half) and multiplies the output colour by it; optionally
// discards fragments whose alpha is at or below a threshold.
// Depends on ShaderComponent, MeshInterface, Texture and GLEW. Uploads on every
// draw, leaving its shader dirty so the next draw re-uploads every component.
#pragma once

#include "engine/graphics/shader/ShaderComponent.h"

#include <GL/glew.h>

class ShaderComponentTexture : public ShaderComponent {
public:
    GLint numTexturesLocation = -1;
    // Element 0 of the sampler array.
    GLint textureSamplerLocation = -1;
    // 0 or more turns discarding on; part of the text, so a change needs a
    // compileShader and a reload.
    float alphaDiscardThreshold = -1.0f;

    explicit ShaderComponentTexture(ComponentShaderBase* shader);

    void load() override;
    std::string getVertexDeclarations() override;
    std::string getFragmentDeclarations() override;
    std::string getVertexBody() override;
    std::string getFragmentBody() override;
    std::string getOutColorMod() override;
    // Binds texture i of a drawn MeshInterface on unit i and points sampler i at it;
    // anything else gets numTextures 0 and no binding.
    void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
    // That binding, shared with the text component, into the given locations.
    static void bindTextures(GLint numTexturesLocation, GLint textureSamplerLocation, NodeRenderable* node);
    // Every draw: marks itself and the shader dirty, uploads, clears its own flag.
    void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
};
