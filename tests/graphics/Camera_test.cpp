// Camera maths without drawing: orthographic mapping, perspective projection and easing,
// forward vectors for yaw and pitch, worldToScreen.
#include "engine/core/Mouse.h"
#include "engine/core/Step.h"
#include "engine/core/Transform.h"
#include "engine/graphics/MousePerspectiveCamera.h"
#include "engine/graphics/OrthographicCamera.h"
#include "engine/graphics/PerspectiveCamera.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Degrees-to-radians factor (pi / 180) in float. The cases give angles in degrees and multiply by
// it before calling any trigonometry.
constexpr float DEG = 0.017453292f;

// Checks each component on its own, so a failure names the axis that is off. The default tolerance
// suits exact maths; the worldToScreen and long-easing checks pass a looser one.
void expectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what, float tolerance = 1e-5f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " component " << i;
}

// Maps a world point through projection times view, then divides by w to reach normalized device
// coordinates. For the orthographic camera w stays 1, so the division changes nothing there.
glm::vec3 clipOf(Camera& camera, glm::vec3 world) {
    const glm::vec4 clip = camera.getProjectionMatrix() * camera.getViewMatrix() * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

// A camera hung under a root transform translated to position; the root owns it.
struct Rig {
    // Every Rig is a local, so a camera hung under it must not be used after the Rig goes out of
    // scope.
    Transform root;
    template <class C>
    C* hang(C* camera, glm::vec3 position) {
        // The camera is attached before the root is moved, so its world position comes through the
        // parent. Returning the pointer as C keeps the subclass's fields reachable for the test.
        root.addChild(camera, false);
        root.translate(position, false);
        return camera;
    }
};

// The window size the perspective projection reads, fixed per test.
unsigned windowWidth = 800;
unsigned windowHeight = 600;
// Installed as the perspective camera's window-size hook. Tests change windowWidth and
// windowHeight between calls to steer the aspect ratio.
void fixedWindowSize(unsigned& width, unsigned& height) {
    width = windowWidth;
    height = windowHeight;
}

class PerspectiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reader and both globals are reset per test, since earlier tests change the window
        // size and deltaTimeCorrection (one sets 0.5 and 0).
        PerspectiveCamera::windowSizeReader = fixedWindowSize;
        windowWidth = 800;
        windowHeight = 600;
        velk::deltaTimeCorrection = 1.0;
    }
    void TearDown() override { PerspectiveCamera::windowSizeReader = readerBefore; }
    // Initialised when the fixture is constructed, before SetUp replaces the hook, so TearDown
    // restores whatever reader was installed before.
    const PerspectiveCamera::WindowSizeReader readerBefore = PerspectiveCamera::windowSizeReader;
    velk::test::ScopedEngineState engineState;
    // Starts the camera in its final orientation, as scenes do.
    static void settle(PerspectiveCamera& camera) {
        // Puts both the transform and lastOrientation at the target so the easing has no arc left.
        // The update then recomputes the vectors; without this they would show only a 15% step
        // toward the target.
        camera.childTransform->setOrientation(camera.calcOrientation());
        camera.lastOrientation = camera.calcOrientation();
        camera.update(&velk::step);
    }
};

// ---- orthographic ----------------------------------------------------------------------

TEST(OrthographicCamera, MapsTheBoxOntoClipSpace) {
    struct Case {
        glm::vec3 cameraAt, world, clip;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {-1, -1, 0}},
        {{0, 0, 0}, {800, 600, 0}, {1, 1, 0}},
        {{0, 0, 0}, {400, 300, 500}, {0, 0, 0.5f}},
        {{0, 0, 0}, {400, 300, -1000}, {0, 0, -1}},
        // The bounds are relative to the camera's world position.
        {{100, 50, 10}, {100, 50, 10}, {-1, -1, 0}},
        {{100, 50, 10}, {900, 650, 1010}, {1, 1, 1}},
    };
    // A fresh Rig per case, so no translation carries over from the previous case. Worked numbers:
    // x and y map over the 0..800 and 0..600 box, z is the offset from the camera divided by 1000.
    // With the camera at (100, 50, 10), world (900, 650, 1010) sits at offset (800, 600, 1000) and
    // maps to (1, 1, 1).
    for (const Case& c : cases) {
        Rig rig;
        auto* camera = rig.hang(new OrthographicCamera(0, 800, 0, 600, -1000, 1000), c.cameraAt);
        expectNear(clipOf(*camera, c.world), c.clip, "world (" + std::to_string(c.world.x) + ", " +
                                                         std::to_string(c.world.y) + ", " +
                                                         std::to_string(c.world.z) + ")");
    }
}

TEST(OrthographicCamera, TurningItsTransformsDoesNotTurnTheView) {
    Rig rig;
    auto* camera = rig.hang(new OrthographicCamera(0, 800, 0, 600, -1000, 1000), {10, 20, 0});
    const glm::mat4 before = camera->getViewMatrix() ;
    // Both the parent and the camera's own transform are turned. The view matrix and the axis
    // vectors must ignore both rotations.
    rig.root.setOrientation(glm::angleAxis(1.0f, glm::normalize(glm::vec3(1, 2, 3))));
    camera->childTransform->setOrientation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
    EXPECT_EQ(camera->getViewMatrix(), before);
    expectNear(camera->forwardVectorRotated, {0, 0, 1}, "forward");
    expectNear(camera->rightVectorRotated, {1, 0, 0}, "right");
}

// ---- perspective -----------------------------------------------------------------------

TEST_F(PerspectiveTest, ProjectionFollowsTheWindowAtEachCall) {
    PerspectiveCamera camera;
    const float tanHalf = std::tan(30.0f * DEG);
    struct Case {
        unsigned width, height;
        float aspect;
    } cases[] = {{800, 600, 800.0f / 600.0f}, {1280, 1024, 1.25f}, {300, 600, 0.5f},
                 // No area: aspect 1, never a division by zero.
                 {800, 0, 1.0f}, {0, 600, 1.0f}, {0, 0, 1.0f}};
    // One camera serves every case, so a cached projection would fail the later sizes. The
    // expected values imply a 60-degree field of view (tanHalf = tan 30°), near 1 and far 100. For
    // example, p[2][2] = -(100 + 1) / (100 - 1). At 800x600 the aspect is 1.333, so p[0][0] = 1 /
    // (1.333 × 0.577) ≈ 1.299.
    for (const Case& c : cases) {
        windowWidth = c.width;
        windowHeight = c.height;
        const glm::mat4 p = camera.getProjectionMatrix();
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_NEAR(p[0][0], 1.0f / (c.aspect * tanHalf), 1e-5f) << size;
        EXPECT_NEAR(p[1][1], 1.0f / tanHalf, 1e-5f) << size;
        EXPECT_NEAR(p[2][2], -101.0f / 99.0f, 1e-6f) << size;
        EXPECT_EQ(p[2][3], -1.0f) << size;
        EXPECT_NEAR(p[3][2], -200.0f / 99.0f, 1e-6f) << size;
        EXPECT_EQ(p[3][3], 0.0f) << size;
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) EXPECT_TRUE(std::isfinite(p[col][row])) << size;
    }
}

TEST_F(PerspectiveTest, ForwardVectorsForYawAndPitch) {
    struct Case {
        float yaw, pitch;
        glm::vec3 forward, up, right;
    } cases[] = {
        {0, 0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {90, 0, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        {0, 90, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {90, 90, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  // pitch first, then yaw
        {180, 0, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        Rig rig;
        // Hung at (1, 2, 3), so the look-at spot is that position plus the unit forward vector.
        auto* camera = rig.hang(new PerspectiveCamera(), {1, 2, 3});
        camera->yaw = c.yaw;
        camera->pitch = c.pitch;
        settle(*camera);
        const std::string what = "yaw " + std::to_string(c.yaw) + " pitch " + std::to_string(c.pitch);
        expectNear(camera->forwardVectorRotated, c.forward, what + " forward");
        expectNear(camera->upVectorRotated, c.up, what + " up");
        expectNear(camera->rightVectorRotated, c.right, what + " right");
        expectNear(camera->lookAtSpot, glm::vec3(1, 2, 3) + c.forward, what + " look-at spot");
        // The view looks from the camera along the forward vector.
        const glm::vec3 ahead = glm::vec3(camera->getViewMatrix() * glm::vec4(glm::vec3(1, 2, 3) + 5.0f * c.forward, 1));
        expectNear(ahead, {0, 0, -5}, what + " view of a point ahead");
    }
}

TEST_F(PerspectiveTest, OneEasingStepCoversItsShareOfTheArc) {
    struct Case {
        double deltaTimeCorrection;
        float degreesCovered;
    } cases[] = {{1.0, 0.15f * 90.0f}, {0.5, 0.075f * 90.0f}, {0.0, 0.0f}};
    for (const Case& c : cases) {
        PerspectiveCamera camera;
        camera.yaw = 90;
        velk::deltaTimeCorrection = c.deltaTimeCorrection;
        // With correction 1, one update covers 15% of the 90° arc, which is 13.5°. Correction 0.5
        // halves that, and 0 leaves the forward vector at +x. Positive yaw turns +x toward -z,
        // hence (cos a, 0, -sin a).
        camera.update(&velk::step);
        const float a = c.degreesCovered * DEG;
        const std::string what = "correction " + std::to_string(c.deltaTimeCorrection);
        // The forward vector follows the eased orientation, not the target.
        expectNear(camera.forwardVectorRotated, {std::cos(a), 0, -std::sin(a)}, what);
        expectNear(camera.lookAtSpot, camera.forwardVectorRotated, what + " look-at spot");
        EXPECT_FALSE(camera.childTransform->isIdentity) << what;
        // In all three cases the update leaves lastOrientation at identity.
        EXPECT_EQ(camera.lastOrientation, glm::quat(1, 0, 0, 0)) << what;
    }
}

TEST_F(PerspectiveTest, EasingRepeatedlyApproachesTheTarget) {
    PerspectiveCamera camera;
    camera.yaw = 90;
    float previous = 90.0f;
    for (int i = 0; i < 60; ++i) {
        camera.update(&velk::step);
        const glm::vec3 f = camera.forwardVectorRotated;
        // atan2(-z, x) recovers the yaw reached so far, in degrees.
        const float remainingArc = 90.0f - std::atan2(-f.z, f.x) / DEG;
        // Each update leaves 85% of the remaining arc: 90 → 76.5 → 65.0. After 60 updates about 90
        // × 0.85^60 ≈ 0.005° remains, well inside the final 1e-3 check.
        EXPECT_NEAR(remainingArc, previous * 0.85f, 0.05f) << "update " << i;
        previous = remainingArc;
    }
    expectNear(camera.forwardVectorRotated, {0, 0, -1}, "after 60 updates", 1e-3f);
}

TEST_F(PerspectiveTest, OppositeQuaternionsTakeTheShorterPath) {
    PerspectiveCamera camera;
    // The same rotation as the identity, with the opposite sign.
    camera.childTransform->setOrientation(glm::quat(-1, 0, 0, 0));
    camera.yaw = 20;
    camera.update(&velk::step);
    const float a = 0.15f * 20.0f * DEG;
    expectNear(camera.forwardVectorRotated, {std::cos(a), 0, -std::sin(a)}, "forward");
}

TEST_F(PerspectiveTest, SlerpOfNearlyEqualQuaternionsIsLinear) {
    const glm::quat a(1, 0, 0, 0);
    // A 0.01° step puts the dot product next to 1. Slerp must then return the plain linear blend,
    // checked here at t = 0.5 on w and y.
    const glm::quat b = velk::rotateDegrees(a, 0.01f, {0, 1, 0});
    const glm::quat r = velk::slerp(a, b, 0.5f);
    EXPECT_FLOAT_EQ(r.w, a.w + (b.w - a.w) * 0.5f);
    EXPECT_FLOAT_EQ(r.y, a.y + (b.y - a.y) * 0.5f);
}

// The arc's angle is rounded to float before its sines are taken, as GLM's float slerp
// does; carrying it in double drifts by a bit on many inputs.
TEST_F(PerspectiveTest, SlerpRoundsTheAngleToFloat) {
    const auto arcWeight = [](float angle) { return static_cast<float>(std::sin(static_cast<double>(angle))); };
    std::uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed, so the 200 pairs repeat on each run. The
    // top 24 bits divided by 2^23 span [0, 2), and subtracting 1 shifts that to [-1, 1).
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;  // [-1, 1)
    };
    int compared = 0;
    for (int i = 0; i < 200; ++i) {
        const glm::quat a = glm::normalize(glm::quat(next(), next(), next(), next()));
        glm::quat b = glm::normalize(glm::quat(next(), next(), next(), next()));
        // t stays within [0, 0.15], the range of one easing step.
        const float t = 0.15f * std::fabs(next());
        const glm::quat result = velk::slerp(a, b, t);
        float cosTheta = glm::dot(a, b);
        // Mirrors the shorter-path flip, so the expectation uses the same quaternion pair that
        // slerp uses.
        if (cosTheta < 0.0f) {
            b = -b;
            cosTheta = -cosTheta;
        }
        // Pairs close enough for the linear fallback are skipped. The check at the end requires
        // that at least 150 of the 200 pairs were still compared.
        if (cosTheta > 0.99999988f) continue;
        // The acos is taken in double but rounded to float before any sine, the rounding this test
        // pins.
        const float theta = static_cast<float>(std::acos(static_cast<double>(cosTheta)));
        const float wa = arcWeight((1.0f - t) * theta);
        const float wb = arcWeight(t * theta);
        const float sinTheta = arcWeight(theta);
        const glm::quat expected = (wa * a + wb * b) / sinTheta;
        ++compared;
        // Exact equality is deliberate: a double-carried angle differs in the last bit on many
        // pairs.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(result[k], expected[k]) << "pair " << i << " component " << k;
    }
    EXPECT_GT(compared, 150);
}

TEST_F(PerspectiveTest, NeverUpdatedLooksTowardTheOffset) {
    Rig rig;
    auto* camera = rig.hang(new PerspectiveCamera(), {0, 0, 5});
    camera->lookAtOffset = {0, 3, 0};
    // Before any update, the view is lookAt from the camera's position toward lookAtOffset with +y
    // up. The offset then lands on the view axis, in front of the camera (negative z).
    const glm::mat4 view = camera->getViewMatrix();
    EXPECT_EQ(view, glm::lookAtRH(glm::vec3(0, 0, 5), glm::vec3(0, 3, 0), glm::vec3(0, 1, 0)));
    const glm::vec3 offsetSeen(view * glm::vec4(0, 3, 0, 1));
    EXPECT_NEAR(offsetSeen.x, 0.0f, 1e-5f);
    EXPECT_NEAR(offsetSeen.y, 0.0f, 1e-5f);
    EXPECT_LT(offsetSeen.z, 0.0f);
}

TEST_F(PerspectiveTest, WorldToScreen) {
    windowWidth = 1024;  // the screen size passed in scales x and y, not the window's
    windowHeight = 512;
    Rig rig;
    // Hung at (2, 0, 0) with yaw 0, so the camera looks along +x and (12, 0, 0) is 10 ahead. The
    // screen z is the clip z before division: (101 × 10 - 200) / 99 = 810 / 99. A y of 10 ×
    // tanHalf is the top edge, giving y = 600, while -5 × tanHalf is NDC -0.5, giving y = 150. The
    // 1024x512 window gives aspect 2, so 20 × tanHalf to the right is the right edge, x = 800.
    auto* camera = rig.hang(new PerspectiveCamera(), {2, 0, 0});
    settle(*camera);
    const float tanHalf = std::tan(30.0f * DEG);
    struct Case {
        glm::vec3 world, screen;
    } cases[] = {
        // On the view axis, 10 ahead: the centre; z is the undivided clip z.
        {{12, 0, 0}, {400, 300, (101.0f * 10.0f - 200.0f) / 99.0f}},
        // One unit up at distance 1 / tanHalf... the upper edge at any distance d is d * tanHalf.
        {{12, 10 * tanHalf, 0}, {400, 600, (1010.0f - 200.0f) / 99.0f}},
        {{12, -5 * tanHalf, 0}, {400, 150, (1010.0f - 200.0f) / 99.0f}},
        // Right (+z) at the window's aspect 2: the right edge is at d * tanHalf * 2.
        {{12, 0, 20 * tanHalf}, {800, 300, (1010.0f - 200.0f) / 99.0f}},
    };
    for (const Case& c : cases) {
        const glm::vec3 s = camera->worldToScreen(c.world, 800, 600);
        expectNear(s, c.screen, "world (" + std::to_string(c.world.x) + ", " + std::to_string(c.world.y) + ", " +
                                    std::to_string(c.world.z) + ")",
                   1e-3f);
    }
}

TEST(OrthographicCamera, WorldToScreen) {
    OrthographicCamera camera(0, 800, 0, 600, -1000, 1000);
    // x = 200 is NDC -0.5, which gives 100 on a 400-wide screen. y = 450 is NDC 0.5, which gives
    // 225 of 300. z = 500 passes through as 0.5.
    expectNear(camera.worldToScreen({200, 450, 500}, 400, 300), {100, 225, 0.5f}, "screen");
}

// ---- mouse camera ----------------------------------------------------------------------

TEST(MousePerspectiveCamera, CursorMotionTurnsTheTargets) {
    MousePerspectiveCamera camera;
    Camera* asCamera = &camera;
    EXPECT_NE(dynamic_cast<MousePerspectiveCamera*>(asCamera), nullptr);
    camera.sensitivity = 0.5f;
    // With sensitivity 0.5, yaw changes by -dx × 0.5 and pitch by +dy × 0.5. The next two turns
    // then overshoot the clamp in each direction.
    camera.turn(20, 10);  // right and up
    EXPECT_FLOAT_EQ(camera.yaw, -10.0f);
    EXPECT_FLOAT_EQ(camera.pitch, 5.0f);
    camera.turn(0, 1000);
    EXPECT_FLOAT_EQ(camera.pitch, camera.pitchLimit);
    camera.turn(0, -5000);
    EXPECT_FLOAT_EQ(camera.pitch, -camera.pitchLimit);
    // Turning right with the cursor turns the forward vector toward +z (the camera's right).
    camera.followMouse = false;
    camera.pitch = 0;
    camera.childTransform->setOrientation(camera.calcOrientation());
    camera.lastOrientation = camera.calcOrientation();
    camera.update(&velk::step);
    EXPECT_GT(camera.forwardVectorRotated.z, 0.1f);
}

TEST(MousePerspectiveCamera, UpdatesFollowTheMouseWhileItIsActive) {
    velk::test::ScopedEngineState engineState;
    Mouse* mouse = Mouse::getInstance();
    mouse->x = 100;
    mouse->y = 100;
    MousePerspectiveCamera camera;
    // The first update only records the cursor, so the start position is never read as a motion.
    camera.update(&velk::step);  // takes the position only
    EXPECT_EQ(camera.yaw, 0.0f);
    struct Move {
        double x, y;
        bool active;
        float yaw, pitch;
    } moves[] = {
        {130, 90, true, -3.0f, -1.0f},
        {130, 90, true, -3.0f, -1.0f},
        {500, 500, false, -3.0f, -1.0f},  // released cursor: ignored
        {600, 400, true, -3.0f, -1.0f},   // regained: the jump is not a turn
        {590, 420, true, -2.0f, 1.0f},
    };
    // The expectations turn 0.1° per pixel. From (100, 100) to (130, 90), dx = 30 gives yaw -3 and
    // dy = -10 gives pitch -1. Repeating a position adds nothing. While the cursor is inactive its
    // motion is dropped. On regaining, the position is rebased without a turn, so the final move
    // (-10, +20) gives yaw -2 and pitch 1.
    for (const Move& m : moves) {
        mouse->x = m.x;
        mouse->y = m.y;
        mouse->active = m.active;
        camera.update(&velk::step);
        EXPECT_FLOAT_EQ(camera.yaw, m.yaw) << m.x << ", " << m.y;
        EXPECT_FLOAT_EQ(camera.pitch, m.pitch) << m.x << ", " << m.y;
    }
}

}  // namespace
