// ShaderComponentDepth.h: multiplies the output colour by the fragment's depth term
// (gl_FragCoord.w) as grey, so nearer fragments of a perspective projection are brighter.
// Depends on ShaderComponent. Has no uniforms and sets no gl_Position (pair it with
// ShaderComponentMVP); like the texture component it leaves its shader dirty after
// every draw.
#pragma once

#include "engine/graphics/shader/ShaderComponent.h"

class ShaderComponentDepth : public ShaderComponent {
public:
    explicit ShaderComponentDepth(ComponentShaderBase* shader);

    std::string getVertexDeclarations() override;
    std::string getFragmentDeclarations() override;
    std::string getVertexBody() override;
    std::string getFragmentBody() override;
    std::string getOutColorMod() override;
    void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
    // Every draw: marks itself and the shader dirty and clears its own flag.
    void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
};
