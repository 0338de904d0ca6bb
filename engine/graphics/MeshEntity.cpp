/*
 * Ties one mesh to one shader in the scene graph. The constructor adds the mesh under the child
 * transform and, given a shader, loads both and points the mesh's vertex attributes at it.
 * setShader swaps the shader reference and reconnects, render hands the shader down while the
 * subtree draws, and load and unload follow the entity's loaded flag.
 */
#include "engine/graphics/MeshEntity.h"

#include "engine/core/Log.h"
#include "engine/core/RenderOptions.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/shader/Shader.h"

#include <cassert>

MeshEntity::MeshEntity(MeshInterface* mesh, Shader* shader, bool configureDefaultAttributes)
    : NodeShadable(shader), mesh(mesh) {
    assert(mesh != nullptr);
    meshTransform = childTransform->addChild(mesh, true);
    if (shader != nullptr && configureDefaultAttributes) {
        connectShader();
    } else {
        Log::warn("Shader was nullptr - Vertex attributes not configured");
    }
    // The entity's own reference on the mesh, taken after addChild.
    ++mesh->referenceCount;
}

// The mesh's reference is given back by the child transform, which Entity deletes.
MeshEntity::~MeshEntity() {
    if (shader != nullptr) shader->release();
    shader = nullptr;
}

void MeshEntity::connectShader() {
    // A reloaded mesh has a new vertex array, so the attributes must be configured only after the
    // load.
    if (!mesh->loaded || mesh->dirty) mesh->load();
    if (!shader->loaded || shader->dirty) shader->load();
    mesh->configureDefaultVertexAttributes(shader);
}

void MeshEntity::setShader(Shader* newShader, bool configureDefaultAttributes) {
    if (newShader == nullptr) {
        if (shader != nullptr) shader->release();
        shader = nullptr;
        return;
    }
    if (!newShader->isCompiled) velk::fatal("shader not compiled; cannot setShader");
    // Setting the same shader again takes no extra reference, which keeps the count matched to the
    // single release.
    if (newShader != shader) {
        if (shader != nullptr) shader->release();
        shader = newShader;
        ++shader->referenceCount;
    }
    if (configureDefaultAttributes && mesh != nullptr) {
        // A loaded entity's load does nothing more: connect the new shader here.
        if (loaded) {
            connectShader();
        } else {
            // An unloaded entity connects through its own load, which also loads the child
            // transform.
            load();
        }
    }
}

void MeshEntity::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
    if (!visible) return;
    Shader* const previous = renderOptions->shader;
    applyShader(renderOptions);
    Entity::render(matrixStack, renderOptions);
    // Restored so that siblings drawn after this entity see the pass's shader, not this one.
    renderOptions->shader = previous;
}

void MeshEntity::load() {
    if (!loaded) {
        if (mesh != nullptr) mesh->load();
        if (shader != nullptr) shader->load();
        if (mesh != nullptr && shader != nullptr) mesh->configureDefaultVertexAttributes(shader);
    }
    Entity::load();
}

void MeshEntity::unload() {
    if (loaded) {
        if (shader != nullptr) shader->unload();
        if (mesh != nullptr) mesh->unload();
    }
    Entity::unload();
}
