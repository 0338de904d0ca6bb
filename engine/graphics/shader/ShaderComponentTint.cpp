/*
 * Adds the three stored offsets to the red, green and blue channels of the output colour in
 * getOutColorMod; the vertex and fragment bodies are empty. load looks up the three float
 * uniforms, and configureUniforms uploads the current offsets into them. The offsets add rather
 * than scale, so a red offset of 0.2 on a red channel of 0.9 gives 1.1.
 */
#include "engine/graphics/shader/ShaderComponentTint.h"

#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/GLSLVocabulary.h"

ShaderComponentTint::ShaderComponentTint(ComponentShaderBase* shader, float red, float green, float blue)
    : ShaderComponent(shader), red(red), green(green), blue(blue) {}

void ShaderComponentTint::load() {
    if (!loaded) {
        redLocation = uniformLocation(UNIFORM_TINT_RED);
        greenLocation = uniformLocation(UNIFORM_TINT_GREEN);
        blueLocation = uniformLocation(UNIFORM_TINT_BLUE);
    }
    ShaderComponent::load();
}

std::string ShaderComponentTint::getVertexDeclarations() {
    return GLSL_DEFINE + SHADER_COMPONENT_TINT + GLSL_NEWLINE;
}

std::string ShaderComponentTint::getFragmentDeclarations() {
    return GLSL_DEFINE + SHADER_COMPONENT_TINT + GLSL_NEWLINE +
           "uniform float " + UNIFORM_TINT_RED + GLSL_LINE_END +
           "uniform float " + UNIFORM_TINT_GREEN + GLSL_LINE_END +
           "uniform float " + UNIFORM_TINT_BLUE + GLSL_LINE_END;
}

std::string ShaderComponentTint::getVertexBody() { return GLSL_EMPTY; }

std::string ShaderComponentTint::getFragmentBody() { return GLSL_EMPTY; }

std::string ShaderComponentTint::getOutColorMod() {
    // The GLSL comment line is emitted into the shader text; each offset is added to its channel,
    // so a negative offset darkens that channel.
    return "// modify rgb" + GLSL_NEWLINE +
           OUT_COLOR + ".r += " + UNIFORM_TINT_RED + GLSL_LINE_END +
           OUT_COLOR + ".g += " + UNIFORM_TINT_GREEN + GLSL_LINE_END +
           OUT_COLOR + ".b += " + UNIFORM_TINT_BLUE + GLSL_LINE_END;
}

void ShaderComponentTint::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {
    glUniform1f(redLocation, red);
    glUniform1f(greenLocation, green);
    glUniform1f(blueLocation, blue);
}
