/*
 * Runs the layout's placement ahead of NodeUI's measuring, mouse and frame steps.
 */
#include "engine/ui/Layout.h"

Layout::Layout(BulletWorld* world) : NodeUI(world, false) {}

void Layout::update(Step* step) {
    if (layoutDirty) layoutChildren();
    updateMouse(step);
    updateFrame(step);
}
