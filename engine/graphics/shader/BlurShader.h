// BlurShader.h: a full-screen pass that averages a 9 x 9 grid of samples (steps of
// 1/2000 in texture coordinates) of the frame-buffer texture bound on unit 0.
// Depends on Shader. Position on attribute 1 (clip-space x, y), texture coordinate
// on attribute 2; it sets no uniforms, so the sampler stays at unit 0.
#pragma once

#include "engine/graphics/shader/Shader.h"

#include <string>

class BlurShader : public Shader {
public:
    BlurShader();

    static std::string buildVertexShaderText();
    static std::string buildFragmentShaderText();
};
