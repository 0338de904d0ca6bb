// NodeShadable.h: mix-in of drawable nodes that hold one shader (mesh entities,
// the render surface, interface glyphs). Depends on Node, RenderOptions and Shader.
// The node holds one reference on its shader and releases it when destroyed.
#pragma once

#include "engine/core/Node.h"

class RenderOptions;
class Shader;

class NodeShadable : public virtual Node {
public:
    // Counted; may be null.
    Shader* shader;

    // Takes one reference on shader when it is not null.
    explicit NodeShadable(Shader* shader);
    ~NodeShadable() override;

    NodeShadable(const NodeShadable&) = delete;
    NodeShadable& operator=(const NodeShadable&) = delete;

    // Installs the pass's override shader when set, else this node's own (even null).
    // The caller saves renderOptions->shader before and restores it after the subtree.
    virtual void applyShader(RenderOptions* renderOptions);
};
