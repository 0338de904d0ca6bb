/*
 * Keeps an owned, ordered tree of children under each Transform and caches its local and world
 * matrices. Attaching goes through refuses, which rejects cycles and second parents, then attach,
 * which may wrap the child in a new Transform before inserting the entry and linking this as its
 * parent. Each setter writes a vector, flags the caches that depend on it and calls changed, which
 * marks the world-matrix caches of the subtree dirty; the getters rebuild only flagged caches.
 * update, render, load and unload walk the children in list order, and destruction releases
 * resource children and deletes the others.
 */
#include "engine/core/Transform.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/NodeResource.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cassert>
#include <limits>

bool Transform::drawGizmos = false;
Transform::AxisGizmoDrawer Transform::axisGizmoDrawer = nullptr;

namespace {

// Sentinel index: attach clamps it to the list size, so it always appends.
constexpr size_t APPEND = std::numeric_limits<size_t>::max();

// The transform through which a child joins the tree: itself, or an entity's own.
const Transform* joiningTransform(const NodeChild* child) {
    if (const auto* transform = dynamic_cast<const Transform*>(child)) return transform;
    // An entity joins through its childTransform, so the cycle and parent checks look at that
    // transform; any other child gets null and passes every check.
    if (const auto* entity = dynamic_cast<const Entity*>(child)) return entity->childTransform;
    return nullptr;
}

}  // namespace

// Pops from the back until the list is empty; a resource child is released rather than deleted,
// since other holders may share it.
Transform::~Transform() {
    while (!children.empty()) {
        NodeChild* child = children.back();
        children.pop_back();
        if (auto* resource = dynamic_cast<NodeResource*>(child)) {
            // A resource that other holders keep alive must not point back at us.
            if (!velk::releaseResource(resource)) child->removeParent(this);
        } else {
            // Any other child is owned outright.
            delete child;
        }
    }
}

// Example: with A already under root, root.addChild(A, false) only moves A, while root.addChild(A,
// true) is refused because A would gain a second parent.
bool Transform::refuses(NodeChild* child, bool underNewTransform) const {
    const Transform* joining = joiningTransform(child);
    if (joining == nullptr) return false;
    if (joining == this || hasAncestor(joining)) {
        Log::error("Cannot parent a node to one of it's ancestors");
        return true;
    }
    // Re-adding a direct child without a wrapper only moves it; any other parent
    // would give the transform two owners.
    const bool onlyMoves = !underNewTransform && joining->parents.size() == 1 &&
                           joining->parents.front() == this;
    if (!joining->parents.empty() && !onlyMoves) {
        Log::error("Transform should never have more than one parent");
        return true;
    }
    return false;
}

// A refused child leaves the tree unchanged and gives null. With a wrapper, the child's parent
// link points at the wrapper and only the wrapper is linked to this.
Transform* Transform::attach(NodeChild* child, size_t index, bool underNewTransform) {
    assert(child != nullptr);
    if (child == nullptr) return nullptr;
    if (refuses(child, underNewTransform)) return nullptr;
    NodeChild* entry = child;
    Transform* wrapper = nullptr;
    if (underNewTransform) {
        wrapper = new Transform();
        // false: the child goes straight under the wrapper instead of under yet another new
        // transform.
        wrapper->addChild(child, false);
        entry = wrapper;
    } else {
        // Removing first makes re-adding a direct child move it instead of listing it twice; for a
        // new child this finds nothing.
        removeChild(child);
    }
    // Clamped after the removal, which may have shortened the list: APPEND or any index past the
    // end inserts at the end.
    index = std::min(index, children.size());
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(index), entry);
    entry->addParent(this);
    return wrapper;
}

Transform* Transform::addChild(NodeChild* child, bool underNewTransform) {
    return attach(child, APPEND, underNewTransform);
}

Transform* Transform::insertChild(NodeChild* child, unsigned index, bool underNewTransform) {
    // The wrapper returned by attach is dropped here, so it cannot be reached through this result.
    attach(child, index, underNewTransform);
    return nullptr;
}

void Transform::removeChildAtIndex(unsigned index) {
    if (index >= children.size()) return;  // nothing there to remove
    NodeChild* child = children[index];
    children.erase(children.begin() + index);
    // Only the link is cut; the child is not deleted.
    child->removeParent(this);
}

int Transform::removeChild(NodeChild* child) {
    // Scans from the back, so with duplicate entries the last one is removed and its index
    // returned.
    for (size_t i = children.size(); i-- > 0;) {
        if (children[i] == child) {
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            child->removeParent(this);
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Transform::hasChild(const NodeChild* child) const {
    return child != nullptr && std::find(children.begin(), children.end(), child) != children.end();
}

// Recurses only into Transform children: a node under an entity's childTransform is not found
// through the entity.
bool Transform::hasDescendant(const NodeChild* child) const {
    if (child == nullptr) return false;
    for (const NodeChild* c : children) {
        if (c == child) return true;
        const auto* transform = dynamic_cast<const Transform*>(c);
        if (transform != nullptr && transform->hasDescendant(child)) return true;
    }
    return false;
}

void Transform::addParent(Transform* parent) {
    if (!parents.empty()) {
        Log::error("Transform should never have more than one parent");
        return;  // when the error is not fatal: keep the one owner
    }
    NodeChild::addParent(parent);
}

void Transform::makeCumulativeModelMatrixDirty() {
    // Already dirty: the subtree below is taken to be dirty as well.
    if (cumulativeModelMatrixDirty) return;
    cumulativeModelMatrixDirty = true;
    // Each child's own override decides how far the flag spreads below it.
    for (size_t i = 0; i < children.size(); ++i) children[i]->makeCumulativeModelMatrixDirty();
}

// openLevels is taken by value, so levels added for one child's subtree do not reach its siblings.
void Transform::printHierarchy(unsigned depth, bool last, std::vector<unsigned> openLevels) const {
    NodeChild::printHierarchy(depth, last, openLevels);
    if (!last) openLevels.push_back(depth);
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->printHierarchy(depth + 1, i + 1 == children.size(), openLevels);
    }
}

void Transform::update(Step* step) {
    // A child may add or remove siblings while updating: re-read the list every time.
    for (size_t i = 0; i < children.size(); ++i) {
        // Children that are not updatable are skipped.
        if (NodeUpdatable* updatable = children[i]->asUpdatable()) updatable->update(step);
    }
}

void Transform::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
    // An invisible transform skips its whole subtree, gizmo included, and pushes nothing on the
    // stack.
    if (!visible) return;
    assert(matrixStack != nullptr);
    // Pushed before applying and popped after the children, so siblings of this transform see the
    // matrix they had before it.
    matrixStack->pushMatrix();
    // An untouched transform would multiply by the identity, so that step is skipped; once any
    // setter runs, isIdentity stays false even if the values return to identity.
    if (!isIdentity) matrixStack->applyMatrix(getModelMatrix());
    for (size_t i = 0; i < children.size(); ++i) {
        NodeRenderable* renderable = children[i]->asRenderable();
        if (renderable != nullptr && renderable->visible) renderable->render(matrixStack, renderOptions);
    }
    // The gizmo is drawn while this transform's matrix is still on the stack.
    if (drawGizmos) drawAxes(matrixStack, renderOptions);
    matrixStack->popMatrix();
}

void Transform::drawAxes(MatrixStack* matrixStack, RenderOptions* renderOptions) {
    if (axisGizmoDrawer != nullptr) axisGizmoDrawer(*this, matrixStack, renderOptions);
}

void Transform::load() {
    for (size_t i = 0; i < children.size(); ++i) {
        // Children load before this transform's own load.
        if (auto* loadable = dynamic_cast<NodeLoadable*>(children[i])) loadable->load();
    }
    NodeLoadable::load();
}

void Transform::unload() {
    for (size_t i = 0; i < children.size(); ++i) {
        if (auto* loadable = dynamic_cast<NodeLoadable*>(children[i])) loadable->unload();
    }
    // Children unload first here too, then this transform.
    NodeLoadable::unload();
}

void Transform::changed() {
    isIdentity = false;
    makeCumulativeModelMatrixDirty();
}

void Transform::translate(float x, float y, float z, bool relative) {
    translate(glm::vec3(x, y, z), relative);
}

void Transform::translate(const glm::vec3& v, bool relative) {
    // Example: translating by (1, 0, 0) twice with relative gives (2, 0, 0); with relative false,
    // the second call sets (1, 0, 0).
    translationVector = relative ? translationVector + v : v;
    translationMatrixDirty = true;
    modelMatrixDirty = true;
    changed();
}

void Transform::scale(float x, float y, float z, bool relative) { scale(glm::vec3(x, y, z), relative); }

void Transform::scale(const glm::vec3& v, bool relative) {
    // Example: scale (2, 2, 2), then a relative (1, 3, 1), gives (2, 6, 2).
    scaleVector = relative ? scaleVector * v : v;
    scaleMatrixDirty = true;
    // The combined R x S cache depends on S, so it is flagged too, while R stays cached.
    orientationScaleMatrixDirty = true;
    modelMatrixDirty = true;
    changed();
}

void Transform::setOrientation(const glm::quat& q) {
    orientation = q;
    orientationMatrixDirty = true;
    orientationScaleMatrixDirty = true;
    modelMatrixDirty = true;
    changed();
}

// q is applied after the current rotation: rotating by a and then by b gives b x a.
void Transform::rotate(const glm::quat& q) { setOrientation(q * orientation); }

glm::mat4 Transform::getTranslationMatrix() {
    if (translationMatrixDirty) {
        translationMatrix = glm::translate(glm::mat4(1.0f), translationVector);
        translationMatrixDirty = false;
    }
    return translationMatrix;
}

glm::mat4 Transform::getOrientationScaleMatrix() {
    if (orientationScaleMatrixDirty) {
        // S and R are rebuilt only inside the combined rebuild, which every setter that flags them
        // also flags.
        if (scaleMatrixDirty) {
            scaleMatrix = glm::scale(glm::mat4(1.0f), scaleVector);
            scaleMatrixDirty = false;
        }
        if (orientationMatrixDirty) {
            orientationMatrix = glm::mat4_cast(orientation);
            orientationMatrixDirty = false;
        }
        orientationScaleMatrix = orientationMatrix * scaleMatrix;
        orientationScaleMatrixDirty = false;
    }
    return orientationScaleMatrix;
}

glm::mat4 Transform::getModelMatrix() {
    if (modelMatrixDirty) {
        // T x R x S: a vertex is scaled, rotated, then moved. Example: scale 2 with translation
        // (1, 0, 0) sends (1, 0, 0) to (3, 0, 0).
        modelMatrix = getTranslationMatrix() * getOrientationScaleMatrix();
        modelMatrixDirty = false;
    }
    return modelMatrix;
}

glm::mat4 Transform::getCumulativeModelMatrix() {
    if (parents.empty()) return getModelMatrix();
    if (cumulativeModelMatrixDirty) {
        // Recurses up through the first parent; each parent's cache is rebuilt only while its own
        // flag is set.
        cumulativeModelMatrix = parents.front()->getCumulativeModelMatrix() * getModelMatrix();
        cumulativeModelMatrixDirty = false;
    }
    return cumulativeModelMatrix;
}
