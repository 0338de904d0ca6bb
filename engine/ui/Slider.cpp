/*
 * Builds a horizontal slider: a dark bar holding, through a left-aligned layout, a fill whose
 * width is the value's share of the range and a square thumb placed after it. setValue snaps and
 * clamps the value, then updateVisual resizes the fill and marks the layout for re-placing. While
 * the bar is held, each update turns the mouse's x position into a value.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Mouse.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/Plane.h"
#include "engine/ui/HorizontalLinearLayout.h"

#include <cmath>
#include <limits>

Slider::Slider(BulletWorld* world, float defaultValue, float valueMin, float valueMax)
    : NodeUI(world, false),
      valueMin(valueMin),
      valueMax(valueMax),
      layout(new HorizontalLinearLayout(world)),
      fill(new NodeUI(world, false)),
      thumb(new NodeUI(world, false)) {
    bgColor = glm::vec4(-1.f, -1.f, -1.f, 1.f);
    layout->horizontalAlignment = LinearLayout::LEFT;
    setWidth(1.f);
    setPixelHeight(10.f);

    // The fill and the thumb take their height from the bar; the thumb's width then copies its
    // padded height, making it square.
    fill->height.type = UIUnit::RATIONAL;
    fill->height.rationalSize = 1.f;
    fill->updateRationalHeight(this);
    thumb->height.type = UIUnit::RATIONAL;
    thumb->height.rationalSize = 1.f;
    thumb->updateRationalHeight(this);
    thumb->setWidth(thumb->getHeight(true, false));
    // The marker's square is centred on the point where the layout puts its left edge.
    thumb->background->meshTransform->translate(-0.5f, 0.f, 0.f, true);

    layout->addChild(fill);
    layout->addChild(thumb);
    fill->bgColor = glm::vec4(0.f, 0.f, 0.f, 1.f);
    thumb->bgColor = glm::vec4(-0.5f, 0.f, 0.f, 0.5f);
    layout->setWidth(1.f);
    layout->setHeight(1.f);
    addChild(layout);
    setMouseEnabled(true);
    setValue(defaultValue);
}

void Slider::setValue(float v) {
    // A value that is not finite would spread to the fill and to a controller's target.
    if (!std::isfinite(v)) return;
    value = v;
    // Rounds toward negative infinity, since fmod keeps the sign of v: with step 0.25, 0.6 gives r
    // 0.1 and 0.5; -0.6 gives r -0.1 and -0.75.
    if (stepped && step > 0.f && std::isfinite(step)) {
        const auto r = static_cast<float>(std::fmod(static_cast<double>(v), static_cast<double>(step)));
        if (v > 0.f) {
            value = v - r;
        } else if (r != 0.f) {
            value = v - (r + step);
        }
    }
    if (value > valueMax) {
        value = valueMax;
    } else if (value < valueMin) {
        value = valueMin;
    }
    updateVisual();
}

void Slider::updateVisual() {
    // An empty range shows an empty bar, never 0 / 0.
    float ratio = valueMax > valueMin ? (value - valueMin) / (valueMax - valueMin) : 0.f;
    if (!std::isfinite(ratio)) ratio = 0.f;
    fill->width.type = UIUnit::RATIONAL;
    fill->width.rationalSize = ratio;
    fill->updateRationalWidth(this);

    MeshInterface* mesh = fill->background->mesh;
    mesh->setUV(0, 1.f - ratio, 0.f);
    mesh->setUV(3, 1.f - ratio, 1.f);
    mesh->dirty = true;
    layout->layoutDirty = true;
}

// A bar height changed by measuring would leave the thumb no longer square, so its width is set
// again.
void Slider::autoResize() {
    NodeUI::autoResize();
    thumb->setWidth(thumb->getHeight(true, false));
}

float Slider::dragValue(double mouseX) {
    const float fullWidth = getWidth(true, true);
    // No width (not yet attached, a minimised window): nowhere to drag along.
    if (!(fullWidth > 0.f)) return std::numeric_limits<float>::quiet_NaN();
    const double d = mouseX - static_cast<double>(getWorldPos(0).x);
    // Half a step is added so that setValue's rounding down lands on the nearest step: width 200,
    // left edge 100, mouse 150, range 0 to 10, step 1 gives 3.0.
    const double v = d / fullWidth * static_cast<double>(valueMax - valueMin) + valueMin +
                     static_cast<double>(step * 0.5f);
    return static_cast<float>(v);
}

void Slider::update(Step* frameStep) {
    // Uses isDown from the previous frame's events, before updateMouse refreshes it; a NaN from
    // dragValue leaves the value unchanged.
    if (isDown) setValue(dragValue(mouse->x));
    updateMouse(frameStep);
    updateFrame(frameStep);
}
