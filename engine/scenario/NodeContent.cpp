#include "engine/scenario/NodeContent.h"

namespace {
int alive = 0;  // one thread: content is built and deleted on the main thread only
}

NodeContent::NodeContent() { ++alive; }

NodeContent::~NodeContent() { --alive; }

int NodeContent::liveCount() { return alive; }
