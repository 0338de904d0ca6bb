// ShaderComponentNormals.h: multiplies the output colour by the interpolated vertex
// normal (neither transformed nor normalised), mapped from -1..1 to 0..1.
// Depends on ShaderComponent. Has no uniforms and sets no gl_Position (pair it with
// ShaderComponentMVP); like the texture component it leaves its shader dirty after
// every draw.
#pragma once

#include "engine/graphics/shader/ShaderComponent.h"

class ShaderComponentNormals : public ShaderComponent {
public:
    explicit ShaderComponentNormals(ComponentShaderBase* shader);

    std::string getVertexDeclarations() override;
    std::string getFragmentDeclarations() override;
    std::string getVertexBody() override;
    std::string getFragmentBody() override;
    std::string getOutColorMod() override;
    void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
    // Every draw: marks itself and the shader dirty and clears its own flag.
    void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
};
