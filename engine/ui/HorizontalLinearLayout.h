// HorizontalLinearLayout.h: a linear layout that lines its children up left to right,
// touching (spacing comes only from the children's margins). The row is aligned as one
// block; across it each child is aligned by its own height. Depends on LinearLayout.
// Base of the text label.
#pragma once

#include "engine/ui/LinearLayout.h"

class HorizontalLinearLayout : public LinearLayout {
public:
    explicit HorizontalLinearLayout(BulletWorld* world);

    // The sum of the children's full widths; 0 without children.
    float autoWidth() override;
    void layoutChildren() override;
};
