// NodeContent.h: base of every object built from the content file: the scenario itself,
// its assets, and the characters and dialogue read with them. Depends on Node.h.
#pragma once

#include "engine/core/Node.h"

// Content objects are deleted through the Node virtual destructor. Every one is counted
// while it lives, so a test can see that deleting a scenario leaves none behind.
class NodeContent : public virtual Node {
public:
    NodeContent();
    ~NodeContent() override;
    NodeContent(const NodeContent&) = delete;
    NodeContent& operator=(const NodeContent&) = delete;

    // Content objects alive in the process.
    static int liveCount();
};
