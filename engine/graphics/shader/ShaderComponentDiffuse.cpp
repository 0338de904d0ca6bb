/*
 * Emits ambient-plus-Lambert lighting text for the fragment stage and uploads the pass's lights on
 * every clean. For each light, the loop computes an ambient term and an attenuated diffuse term
 * and passes them through gammaLines into outDiffuse; getOutColorMod then multiplies outDiffuse
 * into the output colour. Both texts sit inside #ifndef tests for Blinn and Phong, so either of
 * those components, when present, replaces this lighting.
 */
#include "engine/graphics/shader/ShaderComponentDiffuse.h"

#include "engine/graphics/LightUniforms.h"
#include "engine/graphics/shader/GLSLVocabulary.h"
#include "engine/graphics/shader/LightingText.h"

ShaderComponentDiffuse::ShaderComponentDiffuse(ComponentShaderBase* shader) : ShaderComponent(shader) {}

std::string ShaderComponentDiffuse::getVertexDeclarations() {
    return GLSL_DEFINE + SHADER_COMPONENT_DIFFUSE + GLSL_NEWLINE;
}

std::string ShaderComponentDiffuse::getFragmentDeclarations() {
    // The light uniforms are declared only in the fragment stage, where the loop reads them.
    return GLSL_DEFINE + SHADER_COMPONENT_DIFFUSE + GLSL_NEWLINE + GLSL_LIGHT_BLOCK;
}

std::string ShaderComponentDiffuse::getVertexBody() { return GLSL_EMPTY; }

std::string ShaderComponentDiffuse::getFragmentBody() {
    // Phong, when present, lights the fragment instead.
    return GLSL_IFNDEF + SHADER_COMPONENT_BLINN + GLSL_NEWLINE +
           GLSL_IFNDEF + SHADER_COMPONENT_PHONG + GLSL_NEWLINE +
           velk::lighting::worldSpaceLines() +
           "vec3 outDiffuse = vec3(0)" + GLSL_LINE_END +
           "float attenuation = 1.0" + GLSL_LINE_END +
           "vec3 surfaceToLight = vec3(0)" + GLSL_LINE_END +
           "for(int i = 0; i < " + UNIFORM_NUM_LIGHTS + "; i++){" + GLSL_NEWLINE +
           GLSL_LIGHT_ATTENUATION +
           "vec3 ambient = vec3(" + UNIFORM_LIGHTS + "[i].ambientCoefficient) * modFrag.rgb * " + UNIFORM_LIGHTS +
           "[i].intensities" + GLSL_LINE_END +
           velk::lighting::diffuseLines() +
           velk::lighting::gammaLines("ambient + attenuation * (diffuse)", "outDiffuse") +
           "}" + GLSL_NEWLINE +
           GLSL_ENDIF + GLSL_NEWLINE +
           GLSL_ENDIF + GLSL_NEWLINE;
}

std::string ShaderComponentDiffuse::getOutColorMod() {
    // Uses the same two #ifndef tests as the body, because outDiffuse exists only when the body is
    // compiled in; with different tests this line would name an undeclared variable.
    return GLSL_IFNDEF + SHADER_COMPONENT_BLINN + GLSL_NEWLINE +
           GLSL_IFNDEF + SHADER_COMPONENT_PHONG + GLSL_NEWLINE +
           OUT_COLOR + " *= vec4(outDiffuse, 1)" + GLSL_LINE_END +
           GLSL_ENDIF + GLSL_NEWLINE +
           GLSL_ENDIF + GLSL_NEWLINE;
}

void ShaderComponentDiffuse::configureUniforms(MatrixStack*, RenderOptions* renderOptions, NodeRenderable* node) {
    velk::configureLights(renderOptions, node);
}

void ShaderComponentDiffuse::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
    // Skips the dirty test: the lights change with the pass and the drawn node, so they are sent
    // on every draw.
    configureUniforms(matrixStack, renderOptions, node);
}
