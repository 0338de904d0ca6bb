// ShaderComponentHsv.h: shifts the finished output colour in HSV space: hue added
// (a fraction of a full turn), saturation and value multiplied; alpha is kept.
// Depends on ShaderComponent and GLEW. The setters mark the component dirty so
// the new value is uploaded at the next draw.
#pragma once

#include "engine/graphics/shader/ShaderComponent.h"

#include <GL/glew.h>

class ShaderComponentHsv : public ShaderComponent {
public:
    // Reduced into (.., 1] at each upload (a hue that is not finite becomes 0); the
    // shader wraps it round the circle anyway.
    float hue;
    float saturation;
    float value;
    GLint hueLocation = -1;
    GLint saturationLocation = -1;
    GLint valueLocation = -1;

    ShaderComponentHsv(ComponentShaderBase* shader, float hue, float saturation, float value);

    void setSaturation(float saturation);
    void setValue(float value);

    void load() override;
    std::string getVertexDeclarations() override;
    std::string getFragmentDeclarations() override;
    std::string getVertexBody() override;
    std::string getFragmentBody() override;
    std::string getOutColorMod() override;
    void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
};
