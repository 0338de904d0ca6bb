/*
 * Hangs an entity's content under a Transform that it owns and forwards each scene walk and parent
 * change to that transform, so the content follows the entity's parents.
 */
#include "engine/core/Entity.h"

#include <cassert>

Entity::Entity() : childTransform(new Transform()) {}

Entity::~Entity() {
    // When the flag is cleared, something else owns the transform and it is left alone.
    if (deleteChildTransform && childTransform != nullptr) {
        delete childTransform;
        childTransform = nullptr;
    }
    deleteChildTransform = false;
}

void Entity::update(Step* step) {
    assert(childTransform != nullptr);
    childTransform->update(step);
}

void Entity::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
    assert(childTransform != nullptr);
    if (visible) childTransform->render(matrixStack, renderOptions);
}

void Entity::load() {
    assert(childTransform != nullptr);
    // The content loads before the entity marks itself loaded; unload keeps the same order.
    childTransform->load();
    NodeLoadable::load();
}

void Entity::unload() {
    assert(childTransform != nullptr);
    childTransform->unload();
    NodeLoadable::unload();
}

void Entity::addParent(Transform* parent) {
    assert(childTransform != nullptr);
    parents.push_back(parent);
    makeCumulativeModelMatrixDirty();
    childTransform->addParent(parent);
}

void Entity::removeParent(Transform* parent) {
    assert(childTransform != nullptr);
    NodeChild::removeParent(parent);
    // The qualified call removes the parent from the transform's list without running any override
    // on Transform.
    childTransform->NodeChild::removeParent(parent);
}

void Entity::makeCumulativeModelMatrixDirty() {
    assert(childTransform != nullptr);
    cumulativeModelMatrixDirty = true;
    childTransform->makeCumulativeModelMatrixDirty();
}

void Entity::printHierarchy(unsigned depth, bool last, std::vector<unsigned> openLevels) const {
    assert(childTransform != nullptr);
    // The entity's own line is drawn as not last, because its transform follows it with the
    // caller's flag.
    NodeChild::printHierarchy(depth, false, openLevels);
    childTransform->printHierarchy(depth, last, openLevels);
}
