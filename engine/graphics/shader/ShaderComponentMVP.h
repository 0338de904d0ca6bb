// ShaderComponentMVP.h: the projection component: declares the model, view,
// projection and combined matrices in both stages and writes gl_Position.
// Depends on ShaderComponent, MatrixStack and GLEW. It uploads through the plain
// clean only after construction and unloads; the per-draw matrices arrive through
// the shader level, which the texture or text component of the same shader raises
// on every draw.
#pragma once

#include "engine/graphics/shader/ShaderComponent.h"

#include <GL/glew.h>

class ShaderComponentMVP : public ShaderComponent {
public:
    GLint modelMatLocation = -1;
    GLint viewMatLocation = -1;
    GLint projectionMatLocation = -1;
    GLint mvpLocation = -1;

    explicit ShaderComponentMVP(ComponentShaderBase* shader);

    void load() override;
    std::string getVertexDeclarations() override;
    std::string getFragmentDeclarations() override;
    std::string getVertexBody() override;
    std::string getFragmentBody() override;
    std::string getOutColorMod() override;
    // Model, view, projection and their product from the matrix stack, in that order.
    void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
};
