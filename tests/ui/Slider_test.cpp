// Sliders in a real interface root: the value set by dragging (with margins, stepping
// and clamping), snapping, the fill and thumb that show the value, the guards that keep
// every value finite, and the two bound kinds: a controller writing its float, a
// controlled slider following its float.
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/Plane.h"
#include "engine/ui/HorizontalLinearLayout.h"
#include "engine/ui/SliderControlled.h"
#include "engine/ui/SliderController.h"

#include "UITestSupport.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using velk::test::LayerTest;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float FLOAT_MAX = std::numeric_limits<float>::max();

class SliderTest : public LayerTest {
protected:
    // A slider of content width 200 with its origin at (50, 100).
    Slider* slider(float valueMin, float valueMax) {
        auto* s = new Slider(world, valueMin, valueMin, valueMax);
        s->setWidth(200.f);
        layer->addChild(s);
        s->translatePhysical(50.f, 100.f, 0.f, false);
        return s;
    }

    // Holds the button down over s with the mouse at x for one frame.
    void dragTo(Slider* s, double x) {
        s->isDown = true;
        Mouse::getInstance()->x = x;
        frame();
    }

    static float fillRatio(Slider* s) { return s->fill->getWidth() / s->getWidth(); }
};

TEST_F(SliderTest, DraggingSnappingAndTheGuards) {
    Slider* s = slider(0.f, 10.f);
    ASSERT_TRUE(settle());
    struct Drag {
        const char* what;
        float marginRight;
        float step;  // 0: not stepped
        double mouseX;
        float value;
    } drags[] = {
        {"the middle", 0.f, 0.f, 150.0, 5.f},
        {"beyond the end: 12.5 clamped", 0.f, 0.f, 300.0, 10.f},
        {"before the start: -1.5 clamped", 0.f, 0.f, 20.0, 0.f},
        {"a right margin of 5 widens the bar to 205", 5.f, 0.f, 150.0, 100.f / 205.f * 10.f},
        {"stepped: 1.3 + 0.25 snaps to 1.5", 0.f, 0.5f, 76.0, 1.5f},
        {"stepped: 1.2 + 0.25 snaps to 1.0", 0.f, 0.5f, 74.0, 1.f},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.what);
        s->marginRight.setSize(d.marginRight);
        s->stepped = d.step > 0.f;
        s->step = d.step;
        dragTo(s, d.mouseX);
        EXPECT_NEAR(s->value, d.value, 1e-5f);
    }
    // A release ends the drag, wherever the mouse is.
    Mouse* m = Mouse::getInstance();
    m->justReleased[0] = 0;
    frame();
    m->justReleased.clear();
    EXPECT_FALSE(s->isDown);
    const float kept = s->value;
    m->x = 150.0;
    frame();
    EXPECT_FLOAT_EQ(s->value, kept);

    // Snapping to the greatest multiple of the step not above the value (the range
    // allows negatives here).
    s->valueMin = -10.f;
    s->stepped = true;
    s->step = 0.5f;
    const std::pair<float, float> snaps[] = {{1.2f, 1.f}, {1.f, 1.f}, {0.f, 0.f}, {-0.2f, -0.5f}, {-0.5f, -0.5f}};
    for (const auto& [given, snapped] : snaps) {
        s->setValue(given);
        EXPECT_FLOAT_EQ(s->value, snapped) << given;
    }

    // Guards: whatever is given, every value stays finite.
    struct Guard {
        const char* what;
        float valueMin, valueMax;
        bool stepped;
        float step;
        float given;
        float value;
        float ratio;
    } guards[] = {
        {"an empty range shows an empty bar", 0.f, 0.f, false, 0.f, 0.f, 0.f, 0.f},
        {"an inverted range too", 5.f, 1.f, false, 0.f, 3.f, 1.f, 0.f},
        {"not a number is ignored", 0.f, 10.f, false, 0.f, NaN, 4.f, 0.4f},
        {"nor is infinity taken", 0.f, 10.f, false, 0.f, INF, 4.f, 0.4f},
        {"stepped with step 0 snaps nothing", 0.f, 10.f, true, 0.f, 1.2f, 1.2f, 0.12f},
        {"stepped with a negative step snaps nothing", 0.f, 10.f, true, -0.5f, 1.2f, 1.2f, 0.12f},
        {"stepped with a step that is not a number snaps nothing", 0.f, 10.f, true, NaN, 1.2f, 1.2f, 0.12f},
        {"the widest range", -FLOAT_MAX, FLOAT_MAX, false, 0.f, 0.f, 0.f, 0.f},
    };
    for (const Guard& g : guards) {
        SCOPED_TRACE(g.what);
        s->valueMin = 0.f;
        s->valueMax = 10.f;
        s->stepped = false;
        s->setValue(4.f);
        s->valueMin = g.valueMin;
        s->valueMax = g.valueMax;
        s->stepped = g.stepped;
        s->step = g.step;
        s->setValue(g.given);
        EXPECT_FLOAT_EQ(s->value, g.value);
        EXPECT_FLOAT_EQ(s->fill->width.rationalSize, g.ratio);
        EXPECT_TRUE(std::isfinite(s->fill->getWidth()));
        // A drag over such a slider keeps the value finite as well.
        s->step = 0.f;
        dragTo(s, 120.0);
        EXPECT_TRUE(std::isfinite(s->value));
        s->isDown = false;
        frame();
    }

    // No width to drag along (a window of 0 by 0, a ratio slider without a parent):
    // the drag changes nothing.
    s->valueMin = 0.f;
    s->valueMax = 10.f;
    s->setValue(4.f);
    s->setWidth(1.f);
    width = 0.f;
    frame();
    ASSERT_FLOAT_EQ(s->getWidth(true, true), 0.f);
    dragTo(s, 120.0);
    EXPECT_FLOAT_EQ(s->value, 4.f);
    s->setPixelWidth(-20.f);  // less than nothing: nothing to drag along either
    dragTo(s, 120.0);
    EXPECT_FLOAT_EQ(s->value, 4.f);
    Slider loose(world, 4.f, 0.f, 10.f);
    loose.isDown = true;
    loose.update(&step);
    EXPECT_FLOAT_EQ(loose.value, 4.f);
}

TEST_F(SliderTest, TheFillAndTheThumbShowTheValue) {
    Slider* s = slider(30.f, 240.f);
    s->setValue(120.f);
    ASSERT_TRUE(settle());
    EXPECT_FLOAT_EQ(s->fill->getWidth(), 90.f / 210.f * 200.f);
    EXPECT_FLOAT_EQ(s->fill->getHeight(), 10.f);
    // The thumb is placed right after the fill and centred on that point.
    EXPECT_FLOAT_EQ(s->thumb->parents.front()->translationVector.x, 90.f / 210.f * 200.f);
    EXPECT_FLOAT_EQ(s->thumb->getWidth(), 10.f);
    const glm::vec4 thumbLeft = s->thumb->background->meshTransform->getCumulativeModelMatrix() * glm::vec4(0, 0, 0, 1);
    EXPECT_FLOAT_EQ(thumbLeft.x, 50.f + 90.f / 210.f * 200.f - 5.f);
    EXPECT_FLOAT_EQ(thumbLeft.y, 100.f);
    // A texture on the fill would show its right-hand part.
    const std::vector<Vertex>& v = s->fill->background->mesh->vertices;
    EXPECT_FLOAT_EQ(v[0].u, 1.f - 90.f / 210.f);
    EXPECT_FLOAT_EQ(v[3].u, 1.f - 90.f / 210.f);
    EXPECT_FLOAT_EQ(v[3].v, 1.f);
    EXPECT_EQ(s->bgColor, glm::vec4(-1.f, -1.f, -1.f, 1.f));
    EXPECT_EQ(s->fill->bgColor, glm::vec4(0.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(s->thumb->bgColor, glm::vec4(-0.5f, 0.f, 0.f, 0.5f));
    EXPECT_TRUE(s->mouseEnabled);
    EXPECT_FALSE(s->fill->mouseEnabled || s->thumb->mouseEnabled || s->layout->mouseEnabled);

    // Higher: the parts follow, and the thumb stays square from the next update on.
    s->setPixelHeight(12.f);
    frame();
    EXPECT_FLOAT_EQ(s->fill->getHeight(), 12.f);
    EXPECT_FLOAT_EQ(s->thumb->getHeight(), 12.f);
    EXPECT_FLOAT_EQ(s->thumb->getWidth(), 12.f);
}

TEST_F(SliderTest, AControllerWritesItsTargetAControlledSliderFollowsIts) {
    float bpm = 0.f;
    auto* controller = new SliderController(world, &bpm, 120.f, 30.f, 240.f);
    controller->setWidth(210.f);
    layer->addChild(controller);
    controller->translatePhysical(0.f, 10.f, 0.f, false);
    EXPECT_FLOAT_EQ(bpm, 0.f) << "not before the first update";
    frame();
    EXPECT_FLOAT_EQ(bpm, 120.f);
    controller->isDown = true;
    Mouse::getInstance()->x = 60.0;
    frame();
    EXPECT_FLOAT_EQ(bpm, 90.f);
    controller->isDown = false;
    controller->setValue(NaN);
    frame();
    EXPECT_FLOAT_EQ(bpm, 90.f) << "never anything but a finite value";

    // Built on a range of 0 to 0, opened later, as a display of a bar's position.
    float position = 0.f;
    auto* display = new SliderControlled(world, &position, 0.f, 0.f);
    layer->addChild(display);
    EXPECT_FALSE(display->mouseEnabled);
    EXPECT_EQ(display->body, nullptr);
    EXPECT_EQ(world->world->getNumCollisionObjects(), 2) << "the layer and the controller only";
    frame();
    EXPECT_FLOAT_EQ(display->value, 0.f);
    EXPECT_FLOAT_EQ(display->fill->getWidth(), 0.f);
    display->valueMax = 2.f;
    position = 0.5f;
    frame();
    EXPECT_FLOAT_EQ(display->value, 0.5f);
    EXPECT_FLOAT_EQ(fillRatio(display), 0.25f);
    position = 7.f;
    frame();
    EXPECT_FLOAT_EQ(display->value, 2.f) << "clamped";
    EXPECT_FLOAT_EQ(position, 7.f) << "the target is left alone";
    position = NaN;
    frame();
    EXPECT_FLOAT_EQ(display->value, 2.f);
    EXPECT_TRUE(std::isnan(position));
}

}  // namespace
