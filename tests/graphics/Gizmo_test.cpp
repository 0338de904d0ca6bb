// The transform axis gizmo: built once, drawn by every transform while the switch is
// set, three coloured axes read back from an off-screen buffer, GL state put back.
#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"
#include "engine/core/Transform.h"
#include "engine/core/Velk.h"
#include "engine/graphics/AxisGizmo.h"
#include "engine/graphics/FrameBufferInterface.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponentMVP.h"
#include "engine/graphics/shader/ShaderComponentTexture.h"
#include "OffscreenTarget.h"
#include "support/GLContext.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <vector>

using velk::test::GLTest;

namespace {

using Bytes = std::vector<unsigned char>;

// TearDown puts back the statics these tests change, so later tests find the switch off and the
// drawer they started with.
class GizmoTest : public GLTest {
protected:
    void TearDown() override {
        Transform::drawGizmos = false;
        Transform::axisGizmoDrawer = drawerBefore;
        GLTest::TearDown();
    }
    // Captured when the fixture is constructed, before any test body installs the gizmo.
    const Transform::AxisGizmoDrawer drawerBefore = Transform::axisGizmoDrawer;
};

TEST_F(GizmoTest, BuiltOnceWithItsShaderAndLines) {
    // The gizmo must start unbuilt; install is the call that creates the shader and the mesh.
    EXPECT_EQ(AxisGizmo::shader, nullptr);
    AxisGizmo::install();
    ComponentShaderBase* const shader = AxisGizmo::shader;
    MeshInterface* const mesh = AxisGizmo::mesh;
    ASSERT_NE(shader, nullptr);
    ASSERT_NE(mesh, nullptr);
    // Installing also hooks AxisGizmo::draw into Transform as its drawer.
    EXPECT_EQ(Transform::axisGizmoDrawer, &AxisGizmo::draw);
    EXPECT_FALSE(shader->autoRelease);
    ASSERT_EQ(shader->components.size(), 2u);
    EXPECT_NE(dynamic_cast<ShaderComponentMVP*>(shader->components[0]), nullptr);
    EXPECT_NE(dynamic_cast<ShaderComponentTexture*>(shader->components[1]), nullptr);
    EXPECT_TRUE(shader->isCompiled);
    EXPECT_NE(shader->programId, 0u);

    EXPECT_EQ(mesh->polygonalDrawMode, static_cast<GLenum>(GL_LINES));
    // Each row is x, y, z, red, green, blue, alpha. The rows pair up into a line from the origin
    // to the unit point on each axis, in that axis's colour.
    const float expected[6][7] = {{0, 0, 0, 1, 0, 0, 1}, {1, 0, 0, 1, 0, 0, 1}, {0, 0, 0, 0, 1, 0, 1},
                                  {0, 1, 0, 0, 1, 0, 1}, {0, 0, 0, 0, 0, 1, 1}, {0, 0, 1, 0, 0, 1, 1}};
    ASSERT_EQ(mesh->vertices.size(), 6u);
    for (unsigned i = 0; i < 6; ++i) {
        const Vertex& v = mesh->vertices[i];
        const float actual[7] = {v.x, v.y, v.z, v.red, v.green, v.blue, v.alpha};
        for (int k = 0; k < 7; ++k) EXPECT_EQ(actual[k], expected[i][k]) << "vertex " << i << " field " << k;
        // Indices run from 0 to 5, one per vertex, so GL_LINES takes them in pairs.
        EXPECT_EQ(mesh->indices[i], i);
    }

    // Further installs and many transforms, drawn with the switch set, build nothing new.
    AxisGizmo::install();
    Transform::drawGizmos = true;
    MatrixStack stack;
    RenderOptions options;
    // Twenty renders with the switch set must all reuse the one shader and mesh.
    for (int i = 0; i < 20; ++i) {
        Transform t;
        t.render(&stack, &options);
    }
    EXPECT_EQ(AxisGizmo::shader, shader);
    EXPECT_EQ(AxisGizmo::mesh, mesh);
}

TEST_F(GizmoTest, DrawsThreeColouredAxesAndPutsTheStateBack) {
    AxisGizmo::install();
    velk::test::OffscreenTarget target(64, 64);
    // A view that shows z as a diagonal toward the lower left, so all three axes show.
    glm::mat4 view(1.0f);
    // Column 2 sends z to (-0.6, -0.6). After the 0.75 scale, the z tip lands at NDC -0.45, about
    // pixel 17.6 on both axes, so (23, 23) lies on that line.
    view[2] = glm::vec4(-0.6f, -0.6f, 0.f, 0.f);
    // With the 0.75 scale, the x tip sits at NDC 0.75, which is pixel (0.75 + 1) / 2 * 64 = 56. So
    // x = 48 is on the axis and x = 62 is past its end.
    const glm::mat4 projection = glm::scale(glm::mat4(1.0f), glm::vec3(0.75f));
    MatrixStack stack;
    stack.setViewMatrix(&view);
    stack.setProjectionMatrix(&projection);
    RenderOptions options;
    Shader sentinel(true);  // whatever shader the pass had in place
    options.shader = &sentinel;
    Transform transform;

    auto drawAndRead = [&](bool gizmos) {
        Transform::drawGizmos = gizmos;
        // A width of 2 is set before each draw, so the check afterwards shows that the gizmo puts
        // its own line width back.
        glLineWidth(2.f);
        return target.draw(&transform, &stack, &options);
    };
    auto pixel = [&](const Bytes& pixels, int x, int y) { return target.pixel(pixels, x, y); };

    const Bytes off = drawAndRead(false);
    EXPECT_EQ(pixel(off, 48, 32), Bytes({0, 0, 0, 0})) << "no axes while the switch is off";

    const Bytes on = drawAndRead(true);
    struct Probe {
        int x, y;
        Bytes colour;
        const char* what;
    } probes[] = {
        {48, 32, {255, 0, 0, 255}, "x axis, red"},
        {48, 30, {255, 0, 0, 255}, "x axis, 2 pixels off its centre: line width 5"},
        {32, 48, {0, 255, 0, 255}, "y axis, green"},
        {23, 23, {0, 0, 255, 255}, "z axis, blue"},
        {16, 32, {0, 0, 0, 0}, "no line toward -x"},
        {48, 48, {0, 0, 0, 0}, "between the axes"},
        {62, 32, {0, 0, 0, 0}, "past the end of the unit x axis"},
    };
    for (const Probe& p : probes) EXPECT_EQ(pixel(on, p.x, p.y), p.colour) << p.what;

    GLfloat width = 0.f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 2.f);
    // The draw must leave the pass's shader in options.
    EXPECT_EQ(options.shader, &sentinel);
    expectNoGLError("gizmo draw");
}

// The shader and mesh go with their context; the drawer stays and builds them anew
// in the next context, where the axes show again.
TEST_F(GizmoTest, GivenBackWithItsContextAndBuiltAnewOnTheNextDraw) {
    AxisGizmo::install();
    ASSERT_NE(AxisGizmo::shader, nullptr);
    ASSERT_NE(AxisGizmo::mesh, nullptr);
    const GLuint program = AxisGizmo::shader->programId;
    const GLuint vertexArray = AxisGizmo::mesh->vaoId;
    const GLuint vertexBuffer = AxisGizmo::mesh->vboId;
    ASSERT_TRUE(glIsProgram(program) && glIsVertexArray(vertexArray) && glIsBuffer(vertexBuffer));
    // Release deletes the GL objects and clears the pointers, but leaves the drawer installed.
    velk::releaseContextObjects();
    EXPECT_EQ(AxisGizmo::shader, nullptr);
    EXPECT_EQ(AxisGizmo::mesh, nullptr);
    // Deleted, not only forgotten.
    EXPECT_FALSE(glIsProgram(program));
    EXPECT_FALSE(glIsVertexArray(vertexArray));
    EXPECT_FALSE(glIsBuffer(vertexBuffer));
    EXPECT_EQ(Transform::axisGizmoDrawer, &AxisGizmo::draw);
    expectNoGLError("gizmo release");

    delete context;  // a context of its own for the rest
    context = new velk::test::GLContext();
    ASSERT_TRUE(context->ok());
    velk::test::OffscreenTarget target(64, 64);
    MatrixStack stack;
    RenderOptions options;
    Transform transform;
    Transform::drawGizmos = true;
    // Drawing with the switch set rebuilds the shader and mesh in this new context.
    const Bytes on = target.draw(&transform, &stack, &options);
    EXPECT_NE(AxisGizmo::shader, nullptr);
    EXPECT_NE(AxisGizmo::shader->programId, 0u);
    EXPECT_EQ(target.pixel(on, 48, 32), Bytes({255, 0, 0, 255})) << "x axis, red";
    expectNoGLError("gizmo drawn in a new context");
}

}  // namespace
