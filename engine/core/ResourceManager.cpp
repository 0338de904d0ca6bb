/*
 * Loads the registered resources in registration order and, at exit, deletes them from last to
 * first, whatever their counts.
 */
#include "engine/core/ResourceManager.h"

std::vector<NodeResource*> ResourceManager::resources;

void ResourceManager::load() {
    for (NodeResource* resource : resources) {
        if (resource != nullptr) resource->load();
    }
}

void ResourceManager::destruct() {
    while (!resources.empty()) {
        NodeResource* resource = resources.back();
        resources.pop_back();
        delete resource;
    }
}
