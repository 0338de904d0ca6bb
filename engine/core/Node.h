// Node.h: the common root of every engine object and the interfaces built on it.
// Depends on nothing. Objects combine NodeUpdatable, NodeRenderable, NodeLoadable
// (and NodeChild, NodeShadable, ...) over one virtual Node, so a pointer to any
// interface converts to any other with dynamic_cast, or to null when it is absent.
#pragma once

class MatrixStack;
class RenderOptions;
struct Step;

// Root of every engine object: only the virtual destructor.
class Node {
public:
    virtual ~Node() = default;
};

// Stepped once per performed frame down the scene graph.
class NodeUpdatable : public virtual Node {
public:
    virtual void update(Step* step) = 0;
};

// Draws with the matrices and render state of the current pass; hidden draws nothing.
class NodeRenderable : public virtual Node {
public:
    bool visible = true;
    virtual void render(MatrixStack* matrixStack, RenderOptions* renderOptions) = 0;
};

// Owns objects (GL, sound) that can be created and released; both calls are idempotent.
class NodeLoadable : public virtual Node {
public:
    bool loaded = false;
    virtual void load();
    virtual void unload();
};
