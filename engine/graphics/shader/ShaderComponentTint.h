// ShaderComponentTint.h: adds a constant red, green and blue offset to the output
// colour. Depends on ShaderComponent and GLEW. Whoever changes an offset calls
// makeDirty so the new value is uploaded at the next draw.
#pragma once

#include "engine/graphics/shader/ShaderComponent.h"

#include <GL/glew.h>

class ShaderComponentTint : public ShaderComponent {
public:
    float red;
    float green;
    float blue;
    GLint redLocation = -1;
    GLint greenLocation = -1;
    GLint blueLocation = -1;

    ShaderComponentTint(ComponentShaderBase* shader, float red, float green, float blue);

    void load() override;
    std::string getVertexDeclarations() override;
    std::string getFragmentDeclarations() override;
    std::string getVertexBody() override;
    std::string getFragmentBody() override;
    std::string getOutColorMod() override;
    void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
};
