/*
 * Supplies the GLSL pieces and uniform uploads that colour glyphs: the fragment stage builds
 * textModFrag from the text colour and the red channel of the first texture, and the output colour
 * is multiplied by it. load looks up the three uniform locations, and configureUniforms binds the
 * node's textures through ShaderComponentTexture's shared routine before uploading the colour.
 * setColor only stores the colour, so it reaches the shader at the next draw.
 */
#include "engine/graphics/shader/ShaderComponentText.h"

#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/GLSLVocabulary.h"
#include "engine/graphics/shader/ShaderComponentTexture.h"

ShaderComponentText::ShaderComponentText(ComponentShaderBase* shader) : ShaderComponent(shader) {}

void ShaderComponentText::load() {
    // Locations are looked up only while not yet loaded, so a repeated load keeps the ones already
    // found.
    if (!loaded) {
        numTexturesLocation = uniformLocation(UNIFORM_NUM_TEXTURES);
        textColorLocation = uniformLocation(UNIFORM_TEXT_COLOR);
        textureSamplerLocation = uniformLocation(UNIFORM_TEXTURE_SAMPLER);
    }
    ShaderComponent::load();
}

std::string ShaderComponentText::getVertexDeclarations() {
    return GLSL_DEFINE + SHADER_COMPONENT_TEXT + GLSL_NEWLINE;
}

std::string ShaderComponentText::getFragmentDeclarations() {
    return GLSL_DEFINE + SHADER_COMPONENT_TEXT + GLSL_NEWLINE +
           GLSL_IFNDEF + TEXTURE_COMPONENT + GLSL_NEWLINE +
           "uniform sampler2D " + UNIFORM_TEXTURE_SAMPLER + "[" + std::to_string(MAX_TEXTURES) + "]" + GLSL_LINE_END +
           "uniform int " + UNIFORM_NUM_TEXTURES + GLSL_LINE_END +
           GLSL_ENDIF + GLSL_NEWLINE +
           "uniform vec3 " + UNIFORM_TEXT_COLOR + GLSL_LINE_END;
}

std::string ShaderComponentText::getVertexBody() { return GLSL_EMPTY; }

std::string ShaderComponentText::getFragmentBody() {
    // With no textures the colour stays (0, 0, 0, 0), and multiplying the output by it zeroes
    // every channel; colour (1, 0, 0) with coverage 0.5 gives (1, 0, 0, 0.5).
    return "vec4 textModFrag = vec4(0, 0, 0, 0)" + GLSL_LINE_END +
           "if(" + UNIFORM_NUM_TEXTURES + " > 0){" + GLSL_NEWLINE +
           "textModFrag = vec4(" + UNIFORM_TEXT_COLOR + ".rgb, texture(" + UNIFORM_TEXTURE_SAMPLER + "[" +
           std::to_string(0) + "], " + VARYING_FRAG_UV + ").r)" + GLSL_LINE_END +
           "}" + GLSL_NEWLINE;
}

std::string ShaderComponentText::getOutColorMod() { return OUT_COLOR + " *= textModFrag" + GLSL_LINE_END; }

void ShaderComponentText::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable* node) {
    ShaderComponentTexture::bindTextures(numTexturesLocation, textureSamplerLocation, node);
    glUniform3f(textColorLocation, color[0], color[1], color[2]);
}

void ShaderComponentText::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
    configureUniforms(matrixStack, renderOptions, node);
    shader->configureUniforms(matrixStack, renderOptions, node);
}

// Only stores the colour and marks the component dirty; configureUniforms uploads it at the next
// draw.
void ShaderComponentText::setColor(float red, float green, float blue) {
    color[0] = red;
    color[1] = green;
    color[2] = blue;
    makeDirty();
}
