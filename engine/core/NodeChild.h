// NodeChild.h: the child side of a scene-graph node: its parents, the dirty flag of
// its world matrix and its cached world position. Depends on Node.h, Log.h and GLM.
// Parents are never owned; a node may hang under several parents (shared meshes,
// sounds), a Transform under one only.
#pragma once

#include "engine/core/Node.h"

#include <glm/glm.hpp>

#include <typeinfo>
#include <vector>

class Transform;

// A node that can hang under Transforms.
class NodeChild : public virtual Node {
public:
    // In the order in which they were added; not owned.
    std::vector<Transform*> parents;
    // Set when anything above the node changes; cleared when the world matrix is rebuilt.
    bool cumulativeModelMatrixDirty = true;
    // The last result of getWorldPos.
    glm::vec3 worldPos{0.0f};

    // True when t is a parent or an ancestor of any parent; false for null.
    virtual bool hasAncestor(const Transform* t) const;
    // Appends the parent and dirties the node.
    virtual void addParent(Transform* parent);
    // Removes the last entry equal to parent; nothing when absent.
    virtual void removeParent(Transform* parent);
    // The first parent; warns and gives null when there is none.
    virtual Transform* firstParent() const;
    virtual void makeCumulativeModelMatrixDirty();
    // World position of the origin of parent parentIndex, cached in worldPos;
    // (0, 0, 0) for an index beyond the parents (the cache is left alone).
    virtual glm::vec3 getWorldPos(unsigned parentIndex = 0);
    // Writes the node's line of the tree (and its subtree's) to standard output.
    // A whole tree: the root with depth 0, last true and no open levels.
    virtual void printHierarchy(unsigned depth = 0, bool last = true,
                                std::vector<unsigned> openLevels = {}) const;
    // Number of transforms from parent parentIndex up the first parents; 0 for a bad index.
    virtual unsigned depth(unsigned parentIndex = 0) const;

    // The node's updatable and renderable sides (null where it has none), as the scene
    // graph drives them every frame. The casts are kept for the node's dynamic type and
    // made again only when that differs (a node asked while still being built).
    NodeUpdatable* asUpdatable();
    NodeRenderable* asRenderable();

private:
    // Kept per object: a copy works its own out again.
    struct Sides {
        const std::type_info* type = nullptr;  // the dynamic type the casts were made for
        NodeUpdatable* updatable = nullptr;
        NodeRenderable* renderable = nullptr;
        Sides() = default;
        Sides(const Sides&) {}
        Sides& operator=(const Sides&) { return *this; }
    };
    Sides sides;
    void findSides();
};
