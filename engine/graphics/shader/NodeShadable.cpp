/*
 * Holds one counted reference to a node's shader and, at draw time, installs the pass's override
 * shader in its place when one is set.
 */
#include "engine/graphics/shader/NodeShadable.h"

#include "engine/core/RenderOptions.h"
#include "engine/graphics/shader/Shader.h"

NodeShadable::NodeShadable(Shader* shader) : shader(shader) {
    if (shader != nullptr) ++shader->referenceCount;
}

NodeShadable::~NodeShadable() {
    // Gives back the one reference taken in the constructor.
    if (shader != nullptr) shader->release();
    shader = nullptr;
}

void NodeShadable::applyShader(RenderOptions* renderOptions) {
    renderOptions->shader = renderOptions->overrideShader != nullptr ? renderOptions->overrideShader : shader;
}
