// ShaderComponentAlpha.h: multiplies the output alpha by a constant factor.
// Depends on ShaderComponent and GLEW. Whoever changes alpha calls makeDirty.
#pragma once

#include "engine/graphics/shader/ShaderComponent.h"

#include <GL/glew.h>

class ShaderComponentAlpha : public ShaderComponent {
public:
    float alpha;
    GLint alphaLocation = -1;

    ShaderComponentAlpha(ComponentShaderBase* shader, float alpha);

    void load() override;
    std::string getVertexDeclarations() override;
    std::string getFragmentDeclarations() override;
    std::string getVertexBody() override;
    std::string getFragmentBody() override;
    std::string getOutColorMod() override;
    void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
};
