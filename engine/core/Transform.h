// Transform.h: the scene-graph node with translation, scale and orientation, lazily
// rebuilt matrices, a cached world matrix and an owned, ordered list of children.
// Depends on NodeChild.h, Node.h, MatrixStack.h, NodeResource.h, Log.h and GLM.
// Children that are NodeResources are released at destruction, all others deleted.
// A Transform has at most one parent and never takes one of its ancestors as a child.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/NodeChild.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

class Transform : public virtual NodeChild,
                  public virtual NodeLoadable,
                  public virtual NodeRenderable,
                  public virtual NodeUpdatable {
public:
    glm::vec3 translationVector{0.0f};
    glm::vec3 scaleVector{1.0f};
    glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};  // (w, x, y, z): no rotation

    // Each cache is rebuilt from the vectors only while its flag is set; writing a
    // vector directly, without the setters below, is not seen until then.
    bool translationMatrixDirty = true;
    glm::mat4 translationMatrix{1.0f};  // T
    bool scaleMatrixDirty = true;
    glm::mat4 scaleMatrix{1.0f};  // S
    bool orientationMatrixDirty = true;
    glm::mat4 orientationMatrix{1.0f};  // R
    bool orientationScaleMatrixDirty = true;
    glm::mat4 orientationScaleMatrix{1.0f};  // R x S
    bool modelMatrixDirty = true;
    glm::mat4 modelMatrix{1.0f};  // T x R x S

    // True until the first change; drawing an identity transform skips its matrix.
    bool isIdentity = true;
    // Cache of the world matrix of a parented transform.
    glm::mat4 cumulativeModelMatrix{1.0f};
    // Drawing and update order; owned.
    std::vector<NodeChild*> children;

    // Debug axis gizmo: while set, every drawn transform calls drawAxes after its children.
    static bool drawGizmos;
    // Draws a transform's axes with the model matrix of that transform applied. Installed
    // by the rendering layer; with none installed drawAxes draws nothing.
    using AxisGizmoDrawer = void (*)(Transform& transform, MatrixStack* matrixStack,
                                     RenderOptions* renderOptions);
    static AxisGizmoDrawer axisGizmoDrawer;

    Transform() = default;
    ~Transform() override;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // Appends child (moved to the end when already a direct child). With
    // underNewTransform the child goes under a new transform, which is appended and
    // returned; otherwise returns null. A child that would close a cycle, or a transform
    // (or entity) that already has another parent, is refused with an error.
    virtual Transform* addChild(NodeChild* child, bool underNewTransform = true);
    // As addChild, but inserted before position index (clamped to the end). Always null.
    virtual Transform* insertChild(NodeChild* child, unsigned index, bool underNewTransform = true);
    // Drops the child at index from the list (not deleted: the caller owns it now);
    // nothing for an index beyond the list.
    virtual void removeChildAtIndex(unsigned index);
    // Drops the last entry equal to child; returns its index, -1 when absent.
    virtual int removeChild(NodeChild* child);
    virtual bool hasChild(const NodeChild* child) const;
    // Searches through child transforms, not through entities.
    virtual bool hasDescendant(const NodeChild* child) const;

    void addParent(Transform* parent) override;
    void makeCumulativeModelMatrixDirty() override;
    void printHierarchy(unsigned depth = 0, bool last = true,
                        std::vector<unsigned> openLevels = {}) const override;
    void update(Step* step) override;
    void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
    void load() override;
    void unload() override;

    void translate(float x, float y, float z, bool relative = true);
    void translate(const glm::vec3& v, bool relative = true);
    // Relative scaling multiplies component by component.
    void scale(float x, float y, float z, bool relative = true);
    void scale(const glm::vec3& v, bool relative = true);
    void setOrientation(const glm::quat& q);
    // Applies q after the current orientation (q x orientation).
    void rotate(const glm::quat& q);

    glm::mat4 getTranslationMatrix();
    glm::mat4 getOrientationScaleMatrix();
    glm::mat4 getModelMatrix();
    // The world matrix: a root gives its model matrix; a parented transform its cache,
    // rebuilt from the first parent while dirty. A root never clears its own flag, so
    // once dirty it no longer passes dirtying on to its children.
    glm::mat4 getCumulativeModelMatrix();

private:
    Transform* attach(NodeChild* child, size_t index, bool underNewTransform);
    bool refuses(NodeChild* child, bool underNewTransform) const;
    void changed();
    // Hook for the axis gizmo: calls axisGizmoDrawer when one is installed.
    void drawAxes(MatrixStack* matrixStack, RenderOptions* renderOptions);
};
