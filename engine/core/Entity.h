// Entity.h: a scene node that owns a Transform of its own, under which its content
// hangs, and forwards the walks and the parent bookkeeping to it. Depends on
// Transform.h and NodeChild.h. Base of lights, cameras, mesh entities, physics bodies,
// interface elements and scenes.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/NodeChild.h"
#include "engine/core/Transform.h"

class Entity : public virtual NodeUpdatable,
               public virtual NodeRenderable,
               public virtual NodeLoadable,
               public virtual NodeChild {
public:
    // Made by the constructor; it shares the entity's parent, so the content's world
    // matrix is computed through it.
    Transform* childTransform;
    // While set, the destructor deletes childTransform (and so the content).
    bool deleteChildTransform = true;

    Entity();
    ~Entity() override;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    void update(Step* step) override;
    void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
    void load() override;
    void unload() override;
    void addParent(Transform* parent) override;
    void removeParent(Transform* parent) override;
    void makeCumulativeModelMatrixDirty() override;
    void printHierarchy(unsigned depth = 0, bool last = true,
                        std::vector<unsigned> openLevels = {}) const override;
};
