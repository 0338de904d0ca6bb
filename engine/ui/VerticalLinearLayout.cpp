/*
 * Stacks child elements in a column: autoHeight sums their full heights, and layoutChildren places
 * them bottom-up from a start that aligns the whole column, aligning each child across by its own
 * width.
 */
#include "engine/ui/VerticalLinearLayout.h"

VerticalLinearLayout::VerticalLinearLayout(BulletWorld* world) : LinearLayout(world) {}

float VerticalLinearLayout::autoHeight() {
    float sum = 0.f;
    for (NodeUI* child : childElements()) sum += child->getHeight(true, true);
    return sum;
}

void VerticalLinearLayout::layoutChildren() {
    const glm::vec3 anchor = getAlignmentOffset();
    // The qualified call keeps any subclass override of autoHeight from changing the column's
    // block size.
    float y = startFor(verticalAlignment, anchor.y, VerticalLinearLayout::autoHeight());
    const std::vector<NodeUI*> children = childElements();
    // From the last child up, so that the first ends on top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        NodeUI* child = *it;
        const float x = startFor(horizontalAlignment, anchor.x, child->getWidth(true, true));
        child->firstParent()->translate(x, y, 0.f, false);
        y += child->getHeight(true, true);
    }
}
