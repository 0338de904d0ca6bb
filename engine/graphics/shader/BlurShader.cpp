/*
 * Supplies the fixed GLSL texts of a blur pass and hands them straight to the Shader constructor
 * with auto-release on. The vertex stage forwards clip-space position and UV, and the fragment
 * stage averages 81 texture samples around each UV.
 */
#include "engine/graphics/shader/BlurShader.h"

BlurShader::BlurShader() : Shader(buildVertexShaderText(), buildFragmentShaderText(), true) {}

std::string BlurShader::buildVertexShaderText() {
    // Explicit attribute locations need the extension under #version 150; the caller's vertex
    // setup must use locations 1 and 2.
    return "#version 150\n"
           "#extension GL_ARB_explicit_attrib_location : enable\n"
           "layout(location = 1) in vec2 aVertexPosition;\n"
           "layout(location = 2) in vec2 aVertexUVs;\n"
           "out vec2 Texcoord;\n"
           "void main() {\n"
           "Texcoord = aVertexUVs;\n"
           "gl_Position = vec4(aVertexPosition, 0.0, 1.0);\n"
           "}";
}

std::string BlurShader::buildFragmentShaderText() {
    // Each of the 9 x 9 = 81 samples is divided by 81, so the weights sum to one and a uniform
    // image stays unchanged.
    return "#version 150\n"
           "in vec2 Texcoord;\n"
           "out vec4 outColor;\n"
           "uniform sampler2D texFramebuffer;\n"
           "const float blurSizeH = 1.0 / 2000.0;\n"
           "const float blurSizeV = 1.0 / 2000.0;\n"
           "void main() {\n"
           "vec4 sum = vec4(0.0);\n"
           "for (int x = -4; x <= 4; x++)\n"
           "for (int y = -4; y <= 4; y++)\n"
           "sum += texture(\n"
           "texFramebuffer,\n"
           "vec2(Texcoord.x + x * blurSizeH, Texcoord.y + y * blurSizeV)\n"
           ") / 81.0;\n"
           "outColor = sum;\n"
           "}\n";
}
