/*
 * Supplies the transform matrices. Both stages declare the model, view, projection and combined
 * matrices, the vertex stage writes gl_Position from the combined one, and configureUniforms
 * uploads all four from the MatrixStack into locations found at load. It keeps the base clean, so
 * it uploads only while its flag is set.
 */
#include "engine/graphics/shader/ShaderComponentMVP.h"

#include "engine/core/MatrixStack.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/GLSLVocabulary.h"

#include <glm/gtc/type_ptr.hpp>

#include <cassert>

namespace {
// The same declarations serve both stages.
std::string mvpDeclarations() {
    // Declaring the matrices in the fragment stage as well lets other components' fragment text
    // read them, such as Phong's camera position from the view matrix; uniforms that share a name
    // are shared across the linked program.
    return GLSL_DEFINE + SHADER_COMPONENT_MVP + GLSL_NEWLINE +
           "uniform mat4 " + UNIFORM_MODEL_MATRIX + GLSL_LINE_END +
           "uniform mat4 " + UNIFORM_VIEW_MATRIX + GLSL_LINE_END +
           "uniform mat4 " + UNIFORM_PROJECTION_MATRIX + GLSL_LINE_END +
           "uniform mat4 " + UNIFORM_MVP + GLSL_LINE_END;
}
}  // namespace

ShaderComponentMVP::ShaderComponentMVP(ComponentShaderBase* shader) : ShaderComponent(shader) {}

void ShaderComponentMVP::load() {
    if (!loaded) {
        modelMatLocation = uniformLocation(UNIFORM_MODEL_MATRIX);
        viewMatLocation = uniformLocation(UNIFORM_VIEW_MATRIX);
        projectionMatLocation = uniformLocation(UNIFORM_PROJECTION_MATRIX);
        mvpLocation = uniformLocation(UNIFORM_MVP);
    }
    ShaderComponent::load();
}

std::string ShaderComponentMVP::getVertexDeclarations() { return mvpDeclarations(); }

std::string ShaderComponentMVP::getFragmentDeclarations() { return mvpDeclarations(); }

std::string ShaderComponentMVP::getVertexBody() {
    return GLSL_TAB + "gl_Position = " + UNIFORM_MVP + " * vec4(aVertexPosition, 1.0)" + GLSL_LINE_END;
}

std::string ShaderComponentMVP::getFragmentBody() { return GLSL_EMPTY; }

std::string ShaderComponentMVP::getOutColorMod() { return GLSL_EMPTY; }

void ShaderComponentMVP::configureUniforms(MatrixStack* matrixStack, RenderOptions*, NodeRenderable*) {
    // Every upload dereferences the stack, and getMVP returns a pointer to the combined matrix,
    // which is why it is dereferenced here.
    assert(matrixStack != nullptr);
    glUniformMatrix4fv(modelMatLocation, 1, GL_FALSE, glm::value_ptr(matrixStack->currentModelMatrix));
    glUniformMatrix4fv(viewMatLocation, 1, GL_FALSE, glm::value_ptr(matrixStack->viewMatrix));
    glUniformMatrix4fv(projectionMatLocation, 1, GL_FALSE, glm::value_ptr(matrixStack->projectionMatrix));
    glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, glm::value_ptr(*matrixStack->getMVP()));
}
