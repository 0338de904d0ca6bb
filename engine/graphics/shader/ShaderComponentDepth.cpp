/*
 * Tints the output colour by gl_FragCoord.w as a grey and has no uniforms; its only runtime work
 * is clean, which marks the owning shader dirty on every draw.
 */
#include "engine/graphics/shader/ShaderComponentDepth.h"

#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/GLSLVocabulary.h"

ShaderComponentDepth::ShaderComponentDepth(ComponentShaderBase* shader) : ShaderComponent(shader) {}

std::string ShaderComponentDepth::getVertexDeclarations() {
    return GLSL_DEFINE + SHADER_COMPONENT_DEPTH + GLSL_NEWLINE;
}

// Both stages get the same define, so either stage can test for this component.
std::string ShaderComponentDepth::getFragmentDeclarations() { return getVertexDeclarations(); }

std::string ShaderComponentDepth::getVertexBody() { return GLSL_EMPTY; }

std::string ShaderComponentDepth::getFragmentBody() { return GLSL_EMPTY; }

std::string ShaderComponentDepth::getOutColorMod() {
    return "float zbuffer = gl_FragCoord.w" + GLSL_LINE_END +
           OUT_COLOR + "*=vec4(zbuffer, zbuffer, zbuffer, 1.0)" + GLSL_LINE_END;
}

void ShaderComponentDepth::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {}

void ShaderComponentDepth::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
    // makeDirty also marks the owning shader, so its next clean uploads again; this component's
    // own flag is then cleared, because it has nothing of its own to send.
    makeDirty();
    configureUniforms(matrixStack, renderOptions, node);
    dirty = false;
}
