/*
 * Multiplies the output colour by the interpolated fragNormal, mapped from -1..1 to 0..1: a normal
 * of (0, 0, 1) gives (0.5, 0.5, 1). There are no uniforms.
 */
#include "engine/graphics/shader/ShaderComponentNormals.h"

#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/GLSLVocabulary.h"

ShaderComponentNormals::ShaderComponentNormals(ComponentShaderBase* shader) : ShaderComponent(shader) {}

std::string ShaderComponentNormals::getVertexDeclarations() {
    return GLSL_DEFINE + SHADER_COMPONENT_NORMAL + GLSL_NEWLINE;
}

std::string ShaderComponentNormals::getFragmentDeclarations() { return getVertexDeclarations(); }

std::string ShaderComponentNormals::getVertexBody() { return GLSL_EMPTY; }

std::string ShaderComponentNormals::getFragmentBody() { return GLSL_EMPTY; }

std::string ShaderComponentNormals::getOutColorMod() {
    return "vec3 outNormal = vec3(fragNormal.rgb) * 0.5 + vec3(0.5)" + GLSL_LINE_END +
           OUT_COLOR + "*=vec4(outNormal, 1.0)" + GLSL_LINE_END;
}

void ShaderComponentNormals::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {}

void ShaderComponentNormals::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
    // Marks the owning shader dirty on every draw, so its next clean uploads again; this
    // component's own flag is cleared right after, since it has nothing to send.
    makeDirty();
    configureUniforms(matrixStack, renderOptions, node);
    dirty = false;
}
