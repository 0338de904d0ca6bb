/*
 * Default load and unload only set the loaded flag, which makes repeated calls harmless.
 */
#include "engine/core/Node.h"

void NodeLoadable::load() { loaded = true; }

void NodeLoadable::unload() { loaded = false; }
