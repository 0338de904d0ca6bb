/*
 * Base behaviour shared by every shader component: load state passes on to NodeLoadable, uniforms
 * upload only while the dirty flag is set, and makeDirty raises both this component's flag and its
 * owning shader's flag.
 */
#include "engine/graphics/shader/ShaderComponent.h"

#include "engine/graphics/shader/ComponentShaderBase.h"

ShaderComponent::ShaderComponent(ComponentShaderBase* shader) : shader(shader) {}

void ShaderComponent::load() { NodeLoadable::load(); }

void ShaderComponent::unload() { NodeLoadable::unload(); }

void ShaderComponent::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
    if (dirty) {
        configureUniforms(matrixStack, renderOptions, node);
        dirty = false;
    }
}

void ShaderComponent::makeDirty() {
    if (shader != nullptr) shader->makeDirty();
    dirty = true;
}

GLint ShaderComponent::uniformLocation(const std::string& name) const {
    // programId 0 means there is no program (not yet loaded, unloaded or failed link), so -1 is
    // returned and later glUniform calls on it are ignored.
    if (shader == nullptr || shader->programId == 0) return -1;
    return glGetUniformLocation(shader->programId, name.c_str());
}
