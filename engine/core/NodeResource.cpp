#include "engine/core/NodeResource.h"

NodeResource::NodeResource(bool autoRelease) : autoRelease(autoRelease) {}

bool NodeResource::release() {
    --referenceCount;
    // -1 as well: a resource that nobody ever took is deleted by its one release.
    if ((referenceCount == 0 || referenceCount == -1) && autoRelease) {
        delete this;
        return true;
    }
    return false;
}

bool velk::releaseResource(NodeResource* resource) {
    return resource != nullptr && resource->release();
}

bool velk::deleteUnlessHeld(NodeResource* resource) {
    if (resource == nullptr || !resource->autoRelease) return false;
    if (resource->referenceCount != 0 && resource->referenceCount != -1) return false;
    delete resource;
    return true;
}
