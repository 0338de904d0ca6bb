// ShaderComponentPhong.h: lights the working colour with the pass's lights and the
// drawn mesh's materials: per light and material an ambient, a Lambert and a Phong
// specular term, each gamma-corrected, multiplied into the output colour (a mesh
// without materials is black). Depends on ShaderComponent, MeshInterface and
// LightUniforms. Its fragment text reads "modelMat" and "viewMat", so the shader must
// also hold ShaderComponentMVP (without it the fragment stage does not compile and
// the shader gets no program). Uploads on every draw.
#pragma once

#include "engine/graphics/shader/ShaderComponent.h"

class ShaderComponentPhong : public ShaderComponent {
public:
    explicit ShaderComponentPhong(ComponentShaderBase* shader);

    std::string getVertexDeclarations() override;
    std::string getFragmentDeclarations() override;
    std::string getVertexBody() override;
    std::string getFragmentBody() override;
    std::string getOutColorMod() override;
    // The pass's lights, then the materials of a drawn mesh.
    void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
    // Every draw, whatever the dirty flag: lights and materials depend on the pass and mesh.
    void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
};
