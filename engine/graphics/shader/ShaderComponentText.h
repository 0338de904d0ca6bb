// ShaderComponentText.h: colours a glyph: the fragment becomes the text colour with
// the red channel (the 8-bit coverage) of the drawn mesh's first texture as alpha.
// Depends on ShaderComponent, ShaderComponentTexture (texture binding) and GLEW.
// Uploads on every draw, and makes its whole shader upload with it, so the matrices
// are current for every glyph.
#pragma once

#include "engine/graphics/shader/ShaderComponent.h"

#include <GL/glew.h>

class ShaderComponentText : public ShaderComponent {
public:
    GLint numTexturesLocation = -1;
    GLint textColorLocation = -1;
    // Element 0 of the sampler array.
    GLint textureSamplerLocation = -1;
    // Red, green, blue in 0..1; change it through setColor.
    float color[3] = {0.f, 0.f, 0.f};

    explicit ShaderComponentText(ComponentShaderBase* shader);

    void load() override;
    std::string getVertexDeclarations() override;
    // Declares the sampler array and count only when no texture component (listed
    // before this one) has declared them already.
    std::string getFragmentDeclarations() override;
    std::string getVertexBody() override;
    std::string getFragmentBody() override;
    std::string getOutColorMod() override;
    // The textures of the node as the texture component binds them, then the colour.
    void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
    // Every draw: uploads itself, then the whole shader; leaves the dirty flags alone.
    void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;

    void setColor(float red, float green, float blue);
};
