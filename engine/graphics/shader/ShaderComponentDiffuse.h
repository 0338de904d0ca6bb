// ShaderComponentDiffuse.h: lights the working colour with the pass's lights: per
// light an ambient and a Lambert term, each gamma-corrected, multiplied into the
// output colour. Compiled out when the same shader holds ShaderComponentPhong.
// Depends on ShaderComponent and LightUniforms. Its fragment text reads "modelMat",
// so the shader must also hold ShaderComponentMVP (without it the fragment stage
// does not compile and the shader gets no program). Uploads on every draw.
#pragma once

#include "engine/graphics/shader/ShaderComponent.h"

class ShaderComponentDiffuse : public ShaderComponent {
public:
    explicit ShaderComponentDiffuse(ComponentShaderBase* shader);

    std::string getVertexDeclarations() override;
    std::string getFragmentDeclarations() override;
    std::string getVertexBody() override;
    std::string getFragmentBody() override;
    std::string getOutColorMod() override;
    // The pass's lights ("numLights" and every dirty light) for a drawn mesh.
    void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
    // Every draw, whatever the dirty flag: the lights depend on the pass.
    void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
};
