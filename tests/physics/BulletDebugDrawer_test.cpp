// The debug drawer on a GL context: the state a render leaves behind, the drawing that
// Bullet calls back while the world draws itself, the warning line, and hulls made from
// a mesh's vertices.
#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"
#include "engine/graphics/TriMesh.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/physics/BulletDebugDrawer.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/NodeBulletBody.h"

#include "graphics/OffscreenTarget.h"
#include "support/GLContext.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using velk::test::GLTest;

namespace {

// Records the two-coloured lines together with the GL state at each call.
class RecordingDrawer : public BulletDebugDrawer {
public:
    using BulletDebugDrawer::BulletDebugDrawer;
    // A snapshot of each drawLine call. It holds the colours, the line width and depth-test state
    // GL has during the call, and whether the drawer then holds both the matrix stack and the
    // render options.
    struct Line {
        btVector3 fromColor, toColor;
        float lineWidth;
        bool depthTest;
        bool holdsPass;
    };
    std::vector<Line> lines;

    // The GL state is read before the call is passed on to the base drawer, so it shows what
    // Bullet's callbacks see in the middle of a render.
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
                  const btVector3& toColor) override {
        float width = 0.f;
        glGetFloatv(GL_LINE_WIDTH, &width);
        lines.push_back({fromColor, toColor, width, glIsEnabled(GL_DEPTH_TEST) == GL_TRUE,
                         matrixStack != nullptr && renderOptions != nullptr});
        BulletDebugDrawer::drawLine(from, to, fromColor, toColor);
    }
    using BulletDebugDrawer::drawLine;
};

// The world gets an extra hold from the test, which TearDown gives back. The box is a static hull
// of half extent 8, so wireframe mode has edges to draw.
class DebugDrawerTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        world = new BulletWorld(glm::vec3(0.f, -9.8f, 0.f));
        ++world->referenceCount;
        box = new NodeBulletBody(world);
        std::vector<glm::vec3> corners;
        // The bits of i pick each axis's sign. For example, i = 5 (binary 101) gives (8, -8, 8).
        for (int i = 0; i < 8; ++i) corners.emplace_back(i & 1 ? 8.f : -8.f, i & 2 ? 8.f : -8.f, i & 4 ? 8.f : -8.f);
        box->setColliderAsConvexHull(corners);
        box->createRigidBody(0.f, 1, 1);
    }
    void TearDown() override {
        // The body is deleted while its world still exists.
        delete box;
        world->release();
        GLTest::TearDown();
    }
    BulletWorld* world = nullptr;
    NodeBulletBody* box = nullptr;
    MatrixStack stack;
    RenderOptions options;
};

TEST_F(DebugDrawerTest, RenderPutsBackLineWidthAndDepthTestAndKeepsItsShader) {
    RecordingDrawer drawer(world->world);
    world->world->setDebugDrawer(&drawer);
    velk::test::OffscreenTarget target(32, 32);

    // The loop runs with the depth test both on and off. This shows that render restores whichever
    // state it found.
    for (bool depthBefore : {true, false}) {
        SCOPED_TRACE(depthBefore ? "depth test on" : "depth test off");
        depthBefore ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        glLineWidth(1.5f);
        options.shader = nullptr;
        drawer.setDebugMode(0);
        // Mode 0 draws nothing, so all 32 × 32 pixels stay transparent black.
        const velk::test::Bytes pixels = target.draw(&drawer, &stack, &options);
        EXPECT_EQ(pixels, velk::test::OffscreenTarget::filled({0, 0, 0, 0}, 32 * 32)) << "mode 0 draws nothing";
        EXPECT_TRUE(drawer.lines.empty());
        float width = 0.f;
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_EQ(width, 1.5f);
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, depthBefore);
        // After the render, the options point at the drawer's shader and that program stays
        // current. The matrix stack pointer is cleared again.
        EXPECT_EQ(options.shader, drawer.shader);
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_EQ(static_cast<GLuint>(program), drawer.shader->programId);
        EXPECT_NE(drawer.shader->programId, 0u);
        EXPECT_EQ(drawer.matrixStack, nullptr);

        // Wireframe: Bullet draws the box's edges through drawLine.
        drawer.setDebugMode(btIDebugDraw::DBG_DrawWireframe);
        target.render(&drawer, &stack, &options);
        ASSERT_FALSE(drawer.lines.empty());
        for (const auto& line : drawer.lines) {
            // During wireframe drawing the width is 2.5 and the depth test is off, whatever the
            // state was before the render.
            EXPECT_EQ(line.lineWidth, 2.5f);
            EXPECT_FALSE(line.depthTest);
            EXPECT_TRUE(line.holdsPass);
        }
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_EQ(width, 1.5f);
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, depthBefore);
        drawer.lines.clear();
    }
    // The one-colour form is the two-colour form with that colour twice.
    drawer.drawLine(btVector3(0, 0, 0), btVector3(1, 1, 0), btVector3(0.25f, 0.5f, 0.75f));
    ASSERT_EQ(drawer.lines.size(), 1u);
    EXPECT_EQ(drawer.lines[0].fromColor, btVector3(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(drawer.lines[0].toColor, btVector3(0.25f, 0.5f, 0.75f));
    // The drawer is detached before it goes out of scope, so the world, which lasts until
    // TearDown, does not keep pointing at it.
    world->world->setDebugDrawer(nullptr);
    expectNoGLError("debug drawing");
}

TEST_F(DebugDrawerTest, WarningsGoToStandardOutputAndHullsComeFromMeshVertices) {
    BulletDebugDrawer drawer(world->world);
    testing::internal::CaptureStdout();
    // The message is written to standard output with a newline added.
    drawer.reportErrorWarning("abc");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "abc\n");

    auto* mesh = new TriMesh();
    // The test's own hold on the mesh, given back by the release at the end.
    ++mesh->referenceCount;
    NodeBulletBody node(world);
    node.setColliderAsConvexHull(mesh);
    // A mesh with no vertices gives a hull with no points.
    EXPECT_EQ(static_cast<btConvexHullShape*>(node.shape)->getNumPoints(), 0);
    for (float x : {1.f, 2.f, 3.f}) mesh->pushVert({x, -x, 2 * x});
    // The second call replaces the shape. The hull keeps the mesh's vertex order: (1, -1, 2), (2,
    // -2, 4), (3, -3, 6).
    node.setColliderAsConvexHull(mesh);
    auto* hull = static_cast<btConvexHullShape*>(node.shape);
    ASSERT_EQ(hull->getNumPoints(), 3);
    for (int i = 0; i < 3; ++i) {
        const float x = static_cast<float>(i + 1);
        EXPECT_EQ(hull->getUnscaledPoints()[i], btVector3(x, -x, 2 * x));
    }
    mesh->release();
}

}  // namespace
