#include "engine/ui/HorizontalLinearLayout.h"

HorizontalLinearLayout::HorizontalLinearLayout(BulletWorld* world) : LinearLayout(world) {}

float HorizontalLinearLayout::autoWidth() {
    float sum = 0.f;
    for (NodeUI* child : childElements()) sum += child->getWidth(true, true);
    return sum;
}

void HorizontalLinearLayout::layoutChildren() {
    const glm::vec3 anchor = getAlignmentOffset();
    // The row's length is summed now, while the anchor comes from the last measurement;
    // a subclass's own automatic width (a label's text width) is not the row's length.
    float x = startFor(horizontalAlignment, anchor.x, HorizontalLinearLayout::autoWidth());
    for (NodeUI* child : childElements()) {
        const float y = startFor(verticalAlignment, anchor.y, child->getHeight(true, true));
        child->firstParent()->translate(x, y, 0.f, false);
        x += child->getWidth(true, true);
    }
}
