/*
 * Generates the GLSL that samples the drawn mesh's textures into modFrag and multiplies the output
 * colour by it, then binds those textures at draw time. getFragmentBody unrolls one test per
 * sampler slot, so only slots below numTextures are read. With zero textures, modFrag keeps
 * whatever value earlier shader code gave it. bindTextures is static, so the text component can
 * reuse the same binding with its own uniform locations.
 */
#include "engine/graphics/shader/ShaderComponentTexture.h"

#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/GLSLVocabulary.h"

#include <locale>
#include <sstream>
#include <vector>

ShaderComponentTexture::ShaderComponentTexture(ComponentShaderBase* shader) : ShaderComponent(shader) {}

void ShaderComponentTexture::load() {
    if (!loaded) {
        numTexturesLocation = uniformLocation(UNIFORM_NUM_TEXTURES);
        textureSamplerLocation = uniformLocation(UNIFORM_TEXTURE_SAMPLER);
    }
    ShaderComponent::load();
}

std::string ShaderComponentTexture::getVertexDeclarations() {
    return GLSL_DEFINE + TEXTURE_COMPONENT + GLSL_NEWLINE;
}

std::string ShaderComponentTexture::getFragmentDeclarations() {
    return GLSL_DEFINE + TEXTURE_COMPONENT + GLSL_NEWLINE +
           "uniform sampler2D " + UNIFORM_TEXTURE_SAMPLER + "[" + std::to_string(MAX_TEXTURES) + "]" + GLSL_LINE_END +
           "uniform int " + UNIFORM_NUM_TEXTURES + GLSL_LINE_END;
}

std::string ShaderComponentTexture::getVertexBody() { return GLSL_EMPTY; }

std::string ShaderComponentTexture::getFragmentBody() {
    // The body is unrolled per slot, and each slot's test against numTextures decides whether that
    // slot is read; numTextures 2 runs the bodies of slots 0 and 1 only.
    std::string body = "if(" + UNIFORM_NUM_TEXTURES + " > 0){" + GLSL_NEWLINE;
    for (int i = 0; i < MAX_TEXTURES; ++i) {
        const std::string index = std::to_string(i);
        body += GLSL_TAB + "if (" + UNIFORM_NUM_TEXTURES + " > " + index + "){" + GLSL_NEWLINE;
        if (i == 0) {
            body += GLSL_TAB + GLSL_TAB + "modFrag = vec4(texture(" + UNIFORM_TEXTURE_SAMPLER + "[0], " +
                    VARYING_FRAG_UV + ").rgba)" + GLSL_LINE_END;
        } else {
            // Each later texture is mixed half and half into the running result, so with three
            // textures the first weighs 0.25, the second 0.25 and the third 0.5.
            body += GLSL_TAB + GLSL_TAB + "modFrag = mix(modFrag, texture(" + UNIFORM_TEXTURE_SAMPLER + "[" + index +
                    "], " + VARYING_FRAG_UV + ").rgba, 0.5)" + GLSL_LINE_END;
        }
        body += GLSL_TAB + "}" + GLSL_NEWLINE;
    }
    body += "}" + GLSL_NEWLINE;
    // A negative threshold, such as the default -1, emits no discard line; a threshold of 0.1
    // emits "if(modFrag.a <= 0.1){discard;}".
    if (alphaDiscardThreshold >= 0.0f) {
        // The stream's default float format: six significant digits, shortest form.
        std::ostringstream threshold;
        threshold.imbue(std::locale::classic());  // GLSL wants a point, whatever the locale
        threshold << alphaDiscardThreshold;
        body += "if(modFrag.a <= " + threshold.str() + "){discard;}" + GLSL_NEWLINE;
    }
    return body;
}

std::string ShaderComponentTexture::getOutColorMod() { return OUT_COLOR + " *= modFrag" + GLSL_LINE_END; }

void ShaderComponentTexture::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable* node) {
    bindTextures(numTexturesLocation, textureSamplerLocation, node);
}

void ShaderComponentTexture::bindTextures(GLint numTexturesLocation, GLint textureSamplerLocation,
                                          NodeRenderable* node) {
    // Only meshes carry textures; any other node sets the count to 0 so the shader skips sampling,
    // and bindings left on the units are not touched.
    auto* mesh = dynamic_cast<MeshInterface*>(node);
    if (mesh == nullptr) {
        glUniform1i(numTexturesLocation, 0);
        return;
    }
    const GLsizei count = static_cast<GLsizei>(mesh->textures.size());
    glUniform1i(numTexturesLocation, count);
    std::vector<GLint> units;
    for (GLsizei i = 0; i < count; ++i) {
        // Texture i goes on unit i, and units[i] is i, so sampler i reads unit i.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, mesh->textures[static_cast<std::size_t>(i)]->textureId);
        units.push_back(i);
    }
    // The sampler array holds MAX_TEXTURES units; extra textures are bound but not sampled.
    const GLsizei samplers = count < MAX_TEXTURES ? count : MAX_TEXTURES;
    // A zero count uploads no sampler values at all.
    if (samplers > 0) glUniform1iv(textureSamplerLocation, samplers, units.data());
}

void ShaderComponentTexture::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
    // Calling makeDirty before the upload and clearing dirty afterwards leaves this component
    // clean but its shader still dirty.
    makeDirty();
    configureUniforms(matrixStack, renderOptions, node);
    dirty = false;
}
