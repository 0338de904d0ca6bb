// Slider.h: a horizontal bar showing a value within a range: a filled part from the
// left end to the value and a square marker (thumb) centred on the fill's end. Dragging
// with the left mouse button sets the value. Depends on NodeUI, HorizontalLinearLayout,
// MeshInterface (the fill's texture coordinates) and Mouse.
//
// Tree: the slider (content 10 pixels high and a ratio 1 of its parent's width by
// default, opaque black) holds a layout of its content's size with the fill (opaque
// white, its width the value's ratio of the slider's content width) and the thumb
// (as wide as high, white less half the red, half transparent). Only the slider itself
// is mouse-enabled.
#pragma once

#include "engine/ui/NodeUI.h"

class HorizontalLinearLayout;

class Slider : public NodeUI {
public:
    // Always true: only horizontal sliders are made.
    bool horizontal = true;
    // The value snaps down to a multiple of step (a drag adds half a step first, so it
    // rounds); only with a step above 0.
    bool stepped = false;
    float step = 0.f;
    // The range; the application may change it, it shows at the next setValue.
    float valueMin;
    float valueMax;
    HorizontalLinearLayout* layout;
    NodeUI* fill;
    NodeUI* thumb;
    // Always finite and, after setValue, within the range.
    float value = 0.f;

    Slider(BulletWorld* world, float defaultValue, float valueMin, float valueMax);

    // Snaps (when stepped), clamps to the range and shows v. A value that is not finite
    // is ignored.
    void setValue(float v);
    // Sizes the fill to the value's ratio of the range (0 for an empty range).
    void updateVisual();
    // As any element, then keeps the thumb square.
    void autoResize() override;
    // The drag step, then the element's own update: a press delivered by one update
    // moves the value from the next update on; the drag follows the mouse outside the
    // slider until the button is released.
    void update(Step* frameStep) override;

    // The value that a drag to the mouse point x sets (before setValue), or NaN when
    // the slider has no width to drag along.
    float dragValue(double mouseX);
};
