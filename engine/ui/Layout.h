// Layout.h: an interface element that places its child elements itself, by setting the
// translations of the wrappers that hold them in its contents. Depends on NodeUI.
// A layout is never mouse-enabled of itself.
#pragma once

#include "engine/ui/NodeUI.h"

class Layout : public NodeUI {
public:
    explicit Layout(BulletWorld* world);

    // Places the children (overwriting any position given to their wrappers otherwise),
    // then measures the layout, delivers its mouse events and updates the children: a
    // placement uses the sizes the children had at their previous update.
    void update(Step* step) override;
    virtual void layoutChildren() = 0;
};
