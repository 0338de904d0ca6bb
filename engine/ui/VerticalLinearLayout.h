// VerticalLinearLayout.h: a linear layout that stacks its children from the last at the
// bottom to the first on top, touching. The column is aligned as one block; across it
// each child is aligned by its own width. Depends on LinearLayout.
#pragma once

#include "engine/ui/LinearLayout.h"

class VerticalLinearLayout : public LinearLayout {
public:
    explicit VerticalLinearLayout(BulletWorld* world);

    // The sum of the children's full heights; 0 without children.
    float autoHeight() override;
    void layoutChildren() override;
};
