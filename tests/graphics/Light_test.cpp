// Lights in the scene graph: the values they are built with, and the dirty flag that
// follows their world position and their unloading.
#include "engine/core/Step.h"
#include "engine/core/Transform.h"
#include "engine/graphics/PointLight.h"
#include "engine/graphics/SpotLight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Both lights are built without a parent; the point light's cone members read zero, while the spot
// light keeps the cone angle and direction it was built with.
TEST(Light, PointAndSpotLightsKeepTheirValuesAndStartDirtyAtTheOrigin) {
    const PointLight point(glm::vec3(1.0f, 0.5f, 0.25f), 0.5f, 0.001f, -1.0f);
    const SpotLight spot(glm::vec3(0.2f, 0.3f, 0.4f), 0.1f, 2.0f, 7.0f, 30.0f, glm::vec3(0.0f, -2.0f, 0.0f));
    struct Case {
        const Light* light;
        int type;
        glm::vec3 intensities;
        float ambient, attenuation, cutoff, coneAngle;
        glm::vec3 coneDirection;
    };
    const Case cases[] = {
        {&point, POINT, {1.0f, 0.5f, 0.25f}, 0.5f, 0.001f, -1.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
        {&spot, SPOT, {0.2f, 0.3f, 0.4f}, 0.1f, 2.0f, 7.0f, 30.0f, {0.0f, -2.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // Tags each failure with the light type so the two cases can be told apart.
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.light->type, c.type);
        EXPECT_TRUE(c.light->dirty);
        EXPECT_EQ(c.light->position, glm::vec3(0.0f));  // no parent yet
        EXPECT_EQ(c.light->intensities, c.intensities);
        EXPECT_EQ(c.light->ambientCoefficient, c.ambient);
        EXPECT_EQ(c.light->attenuation, c.attenuation);
        EXPECT_EQ(c.light->cutoff, c.cutoff);
        EXPECT_EQ(c.light->coneAngle, c.coneAngle);
        EXPECT_EQ(c.light->coneDirection, c.coneDirection);
        EXPECT_NE(c.light->childTransform, nullptr);
    }
}

// Counts the updates that reach it through the light's own content.
struct UpdateCounter : public virtual NodeChild, public virtual NodeUpdatable {
    int updates = 0;
    Step* lastStep = nullptr;
    void update(Step* step) override {
        ++updates;
        lastStep = step;
    }
};

// A light hung under a scaled, moved root through a wrapper of its own.
class LightInScene : public ::testing::Test {
protected:
    // Root is scaled by 2 and moved by (1, 2, 3), and the wrapper is moved by (1, 0, 0) in root's
    // space, so the light's world position is (3, 2, 3).
    void SetUp() override {
        wrapper = root.addChild(light);
        ASSERT_NE(wrapper, nullptr);
        root.scale(2.0f, 2.0f, 2.0f);
        root.translate(1.0f, 2.0f, 3.0f);
        wrapper->translate(1.0f, 0.0f, 0.0f);
    }
    Transform root;  // owns the wrapper, which owns the light
    // Owned by root through its wrapper once added, so the fixture never deletes it.
    PointLight* light = new PointLight(glm::vec3(1.0f), 0.5f, 0.001f, -1.0f);
    Transform* wrapper = nullptr;
    Step step;
};

TEST_F(LightInScene, UpdateTakesTheWorldPositionAndDirtiesOnlyOnAChange) {
    // Cleared first, so the expected dirty flag can only come from this update taking a position
    // other than the origin.
    light->dirty = false;
    root.update(&step);
    EXPECT_EQ(light->position, glm::vec3(3.0f, 2.0f, 3.0f));  // (1,2,3) + 2 * (1,0,0)
    EXPECT_TRUE(light->dirty);

    light->dirty = false;
    root.update(&step);
    EXPECT_FALSE(light->dirty) << "a light that stays put is not sent again";

    // One unit in the last place of one world coordinate is a move: 3 + 2 * 2^-23.
    wrapper->translate(glm::vec3(0.0f, 0.0f, std::ldexp(1.0f, -23)), true);
    root.update(&step);
    EXPECT_TRUE(light->dirty);
    EXPECT_EQ(light->position.z, std::nextafter(3.0f, 4.0f));
}

TEST_F(LightInScene, APositionThatIsNotANumberCountsAsMovedEveryUpdate) {
    // NaN compares unequal even to itself, so every update sees a new position and marks the light
    // dirty again.
    wrapper->translate(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, false);
    for (int i = 0; i < 2; ++i) {
        light->dirty = false;
        root.update(&step);
        EXPECT_TRUE(light->dirty) << "update " << i;
        EXPECT_TRUE(std::isnan(light->position.x));
    }
}

TEST_F(LightInScene, UpdatePassesTheStepToTheLightsContent) {
    auto* counter = new UpdateCounter();
    // The counter is reached only through root, wrapper, light and the light's childTransform, so
    // two root updates must give two counts and the same step.
    light->childTransform->addChild(counter, false);
    root.update(&step);
    root.update(&step);
    EXPECT_EQ(counter->updates, 2);
    EXPECT_EQ(counter->lastStep, &step);
}

TEST_F(LightInScene, UnloadOnlyMarksTheLightForUploadAgain) {
    root.update(&step);
    // Loaded after an update, so unload is tested on a placed, loaded light and must leave its
    // position and both loaded flags as they were.
    light->load();
    light->dirty = false;
    light->unload();
    EXPECT_TRUE(light->dirty);
    EXPECT_TRUE(light->loaded);
    EXPECT_TRUE(light->childTransform->loaded);
    EXPECT_EQ(light->position, glm::vec3(3.0f, 2.0f, 3.0f));
}

}  // namespace
