/*
 * Scales the final output alpha by the alpha field. The fragment text declares the alpha uniform
 * and multiplies OUT_COLOR.w by it, and configureUniforms uploads the field into the location
 * found at load.
 */
#include "engine/graphics/shader/ShaderComponentAlpha.h"

#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/GLSLVocabulary.h"

ShaderComponentAlpha::ShaderComponentAlpha(ComponentShaderBase* shader, float alpha)
    : ShaderComponent(shader), alpha(alpha) {}

void ShaderComponentAlpha::load() {
    // Looked up only while not yet loaded; without a program the location stays -1, so the upload
    // then does nothing.
    if (!loaded) alphaLocation = uniformLocation(UNIFORM_ALPHA);
    ShaderComponent::load();
}

std::string ShaderComponentAlpha::getVertexDeclarations() {
    return GLSL_DEFINE + SHADER_COMPONENT_ALPHA + GLSL_NEWLINE;
}

std::string ShaderComponentAlpha::getFragmentDeclarations() {
    return GLSL_DEFINE + SHADER_COMPONENT_ALPHA + GLSL_NEWLINE + "uniform float " + UNIFORM_ALPHA + GLSL_LINE_END;
}

std::string ShaderComponentAlpha::getVertexBody() { return GLSL_EMPTY; }

std::string ShaderComponentAlpha::getFragmentBody() { return GLSL_EMPTY; }

std::string ShaderComponentAlpha::getOutColorMod() {
    return "// multiply alpha" + GLSL_NEWLINE + OUT_COLOR + ".w *= " + UNIFORM_ALPHA + GLSL_LINE_END;
}

void ShaderComponentAlpha::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {
    glUniform1f(alphaLocation, alpha);
}
