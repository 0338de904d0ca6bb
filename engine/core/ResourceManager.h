// ResourceManager.h: the resources loaded once at start-up and deleted, last first, at exit.
// Depends on NodeResource.h.
#pragma once

#include "engine/core/NodeResource.h"

#include <vector>

// Static registry; callers append to `resources` directly and the list owns its entries.
class ResourceManager {
public:
    static std::vector<NodeResource*> resources;

    // NodeLoadable::load on every entry, in registration order.
    static void load();
    // Deletes every non-null entry from the last to the first (counts are not
    // consulted) and empties the list.
    static void destruct();
};
