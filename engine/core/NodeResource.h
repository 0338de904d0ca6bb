// NodeResource.h: a loadable shared by several holders and kept alive by a count.
// Depends on Node.h. A holder increments referenceCount itself when it takes the
// object and calls release() once when it drops it.
#pragma once

#include "engine/core/Node.h"

#include <cstdint>

// Shared, reference-counted loadable (shader, mesh, texture, sound, ...).
class NodeResource : public virtual NodeLoadable {
public:
    bool autoRelease;
    int32_t referenceCount = 0;

    explicit NodeResource(bool autoRelease);

    // Decrements the count; deletes the object when it reaches 0 or -1 and
    // autoRelease is set. Returns true when the object was deleted.
    bool release();
};

namespace velk {
// The release rule on its own, for owners that drop a resource child (Transform).
bool releaseResource(NodeResource* resource);
// For owners that made a resource but never took a count on it (scenes and their frame
// buffers and shaders): deletes it when nobody else holds it either (count 0 or -1 and
// autoRelease set); otherwise it stays for its holders, whose last release deletes it.
// Returns true when the object was deleted.
bool deleteUnlessHeld(NodeResource* resource);
}
