/*
 * Checks the engine's mesh classes against a live GL context: when GL object names are made and
 * deleted across load, unload and release, which bindings survive an upload or a draw, the warning
 * for a missing shader, reference counts given back on deletion, range checks on vertex setters,
 * the corners of the plane factories, and pixels read back after real draws. Small helpers ask the
 * driver directly for bindings, buffer sizes and texture parameters, so each engine field is
 * compared with what GL reports. MeshDraw builds one minimal component shader and one 8x8
 * offscreen target per test. Each of its draws clears the target, renders and reads back all 64
 * pixels.
 */
#include "engine/core/Log.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"
#include "engine/core/Transform.h"
#include "engine/graphics/FrameBufferInterface.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PlaneMesh.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TriMesh.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponent.h"
#include "OffscreenTarget.h"
#include "support/GLContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using velk::test::FatalCatcher;
using velk::test::FatalError;
using velk::test::GLTest;

namespace {

using Bytes = std::vector<unsigned char>;
using velk::test::OffscreenTarget;

// Reads a single integer state value such as a binding and returns it as a name, so 0 means
// nothing is bound.
GLuint binding(GLenum name) {
    GLint v = 0;
    glGetIntegerv(name, &v);
    return static_cast<GLuint>(v);
}

// Queries through GL_COPY_READ_BUFFER so the array and element bindings that other tests compare
// stay untouched; the copy-read binding is left at 0, and -1 comes back if the query writes
// nothing.
GLint bufferSize(GLuint buffer) {
    GLint size = -1;
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return size;
}

// GL reports a name as a vertex array or buffer only once it has been bound, so this shows that
// load bound each object and did not merely generate its name.
void expectObjects(const MeshInterface& mesh) {
    EXPECT_TRUE(glIsVertexArray(mesh.vaoId));
    EXPECT_TRUE(glIsBuffer(mesh.vboId));
    EXPECT_TRUE(glIsBuffer(mesh.iboId));
}

using MeshTest = GLTest;

// A freshly constructed TriMesh is already loaded with a reference count of 0, so the load that
// follows must be a no-op.
TEST_F(MeshTest, LoadAndUnloadTwiceCreateAndDeleteOnce) {
    TriMesh* mesh = new TriMesh();
    ASSERT_TRUE(mesh->loaded);
    EXPECT_FALSE(mesh->dirty);
    EXPECT_TRUE(mesh->autoRelease);
    EXPECT_EQ(mesh->referenceCount, 0);
    expectObjects(*mesh);  // load bound all three, so GL knows them
    const GLuint vao = mesh->vaoId;
    const GLuint vbo = mesh->vboId;
    const GLuint ibo = mesh->iboId;

    mesh->load();
    EXPECT_EQ(mesh->vaoId, vao);
    EXPECT_EQ(mesh->vboId, vbo);
    EXPECT_EQ(mesh->iboId, ibo);
    // The probe relies on the driver handing out the next unused name: getting ibo + 1 shows that
    // the second load took no buffer names.
    GLuint probe = 0;
    glGenBuffers(1, &probe);
    EXPECT_EQ(probe, ibo + 1) << "a second load took more buffer names";
    glDeleteBuffers(1, &probe);

    // Three vertices, (0,0,0), (1,1,0) and (0,0,0), give the reload below something to upload.
    for (float x : {0.f, 1.f, 0.f}) mesh->pushVert({x, x, 0.f});
    // Unload deletes all three objects, zeroes their ids and marks the mesh dirty so the next load
    // uploads again.
    mesh->unload();
    EXPECT_FALSE(mesh->loaded);
    EXPECT_TRUE(mesh->dirty);
    EXPECT_EQ(mesh->vaoId, 0u);
    EXPECT_EQ(mesh->vboId, 0u);
    EXPECT_EQ(mesh->iboId, 0u);
    EXPECT_FALSE(glIsVertexArray(vao));
    EXPECT_FALSE(glIsBuffer(vbo));
    EXPECT_FALSE(glIsBuffer(ibo));
    // A second unload, with every id already 0, must change nothing and raise no GL error.
    mesh->unload();
    EXPECT_FALSE(mesh->loaded);
    expectNoGLError("unload twice");

    // Loading again brings the same data back up.
    mesh->load();
    expectObjects(*mesh);
    EXPECT_FALSE(mesh->dirty);
    // Three vertices of 48 bytes each (twelve floats: position, colour, uv and normal) give 144
    // bytes, and their three 4-byte indices give 12.
    EXPECT_EQ(bufferSize(mesh->vboId), 3 * 48);
    EXPECT_EQ(bufferSize(mesh->iboId), 3 * 4);
    // With a reference count of 0, release returns true here; the mesh is not touched after it.
    EXPECT_TRUE(mesh->release());
    expectNoGLError("reload");
}

// A vertex array and two buffers of the test's own are bound first, so the checks can tell
// restored bindings from ones cleared to 0.
TEST_F(MeshTest, LoadCleanAndRenderPutBackTheBindingsTheyFound) {
    GLuint vao = 0;
    GLuint buffers[2] = {};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);  // recorded in vao

    TriMesh* mesh = new TriMesh();
    mesh->pushVert({});
    mesh->unload();
    mesh->load();
    RenderOptions options;  // no shader: loads and cleans, then refuses to draw
    MatrixStack stack;
    // The load after unload made new objects and uploaded one vertex, yet the test's vertex array
    // and both buffers are bound again.
    EXPECT_EQ(binding(GL_VERTEX_ARRAY_BINDING), vao);
    EXPECT_EQ(binding(GL_ARRAY_BUFFER_BINDING), buffers[0]);
    EXPECT_EQ(binding(GL_ELEMENT_ARRAY_BUFFER_BINDING), buffers[1]);
    // An upload and a draw leave the array buffer as they used it, but not the vertex array.
    mesh->dirty = true;
    // Setting dirty makes render upload again before it finds no shader; the array buffer binding
    // is deliberately left unchecked afterwards.
    mesh->render(&stack, &options);
    EXPECT_EQ(binding(GL_VERTEX_ARRAY_BINDING), vao);
    EXPECT_EQ(binding(GL_ELEMENT_ARRAY_BUFFER_BINDING), buffers[1]);
    mesh->release();
    // Unbinds the test's vertex array before deleting it together with its two buffers.
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(2, buffers);
    expectNoGLError("bindings");
}

TEST_F(MeshTest, RenderWithoutShaderWarnsButStillLoadsAndCleans) {
    TriMesh* mesh = new TriMesh();
    mesh->pushVert({});
    mesh->unload();
    RenderOptions options;
    // Sentinel pass records: if they still read 99 and 98 afterwards, a render that refused to
    // draw wrote neither of them.
    options.currentVao = 99;
    options.currentProgram = 98;
    MatrixStack stack;
    // With this set, the warning comes back as a FatalError that the catch below can inspect. It
    // is cleared again after the block, and only non-fatal checks sit in between.
    Log::throwOnWarn = true;
    {
        FatalCatcher catcher;
        try {
            mesh->render(&stack, &options);
            // Reached only when render returned without warning.
            ADD_FAILURE() << "no warning";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), "Mesh has no shader");
        }
    }
    Log::throwOnWarn = false;
    // Although render threw, it first reloaded the mesh that was unloaded above and uploaded its
    // single vertex of 48 bytes.
    EXPECT_TRUE(mesh->loaded);
    EXPECT_FALSE(mesh->dirty);
    EXPECT_EQ(bufferSize(mesh->vboId), 48);
    EXPECT_EQ(options.currentVao, 99u);
    EXPECT_EQ(options.currentProgram, 98u);
    mesh->release();
}

TEST_F(MeshTest, DestructionReleasesTexturesAndMaterials) {
    // Both objects live on the stack and outlive the mesh, so their reference counts can still be
    // read after it is deleted.
    Texture texture("unused.png", false, false, false);
    Material material(8.f, glm::vec3(1.f), false);
    TriMesh* mesh = new TriMesh();
    mesh->pushTexture2D(&texture);
    EXPECT_EQ(texture.referenceCount, 1);
    EXPECT_TRUE(mesh->texturesChanged);
    mesh->materials.push_back(&material);
    // The material goes straight into the vector, so its count is raised by hand to match what
    // pushTexture2D does for the texture.
    ++material.referenceCount;
    const GLuint vao = mesh->vaoId;
    mesh->load();  // the texture is not loaded by a mesh that is already loaded
    EXPECT_FALSE(texture.loaded);
    // Deleting the mesh removes its vertex array and takes back one count from each texture and
    // material it held.
    delete mesh;
    EXPECT_FALSE(glIsVertexArray(vao));
    EXPECT_EQ(texture.referenceCount, 0);
    EXPECT_EQ(material.referenceCount, 0);
}

TEST_F(MeshTest, DestroyingAnUnloadedMeshWarnsThatItsVaoIsInvalid) {
    // The child process runs the test again from its start and must exit with status 2, printing
    // the given text to standard error. throwOnWarn is set only inside the child, so this process
    // keeps its setting.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TriMesh* mesh = new TriMesh();
            mesh->unload();
            Log::throwOnWarn = true;
            delete mesh;
        },
        ::testing::ExitedWithCode(2), "fatal: Mesh VAO is invalid");
}

TEST_F(MeshTest, SetNormalAndUvWriteInRangeAndRefuseOutOfRange) {
    TriMesh* mesh = new TriMesh();
    mesh->pushVert({1.f, 2.f, 3.f});
    mesh->pushVert({4.f, 5.f, 6.f});
    // pushVert appends the new vertex's position as an index, so two pushes give indices 0 and 1.
    EXPECT_EQ(mesh->indices, (std::vector<uint32_t>{0, 1}));
    // Dirty is cleared before each setter so that each setter must set it again on its own.
    mesh->dirty = false;
    mesh->setNormal(1, 0.f, 1.f, 0.f);
    EXPECT_TRUE(mesh->dirty);
    mesh->dirty = false;
    mesh->setUV(1, 0.25f, 0.75f);
    EXPECT_TRUE(mesh->dirty);
    EXPECT_EQ(mesh->vertices[1].ny, 1.f);
    EXPECT_EQ(mesh->vertices[1].u, 0.25f);
    EXPECT_EQ(mesh->vertices[1].v, 0.75f);

    mesh->dirty = false;
    // The catcher makes the fatal report below arrive as a thrown FatalError.
    FatalCatcher catcher;
    // Index 2 equals the vertex count, so it is one past the end. Both setters must refuse it
    // without writing any field or marking the mesh dirty, as the next checks confirm.
    EXPECT_THROW(mesh->setUV(2, 9.f, 9.f), FatalError);
    EXPECT_THROW(mesh->setNormal(2, 9.f, 9.f, 9.f), FatalError);
    EXPECT_FALSE(mesh->dirty);
    EXPECT_EQ(mesh->vertices[1].u, 0.25f);
    mesh->release();
}

// Square cases pass only halfWidth to the factory, so their halfHeight must equal it for the
// expected corners to hold.
struct PlaneCase {
    float halfWidth;
    float halfHeight;
    bool square;
};

// Names each parameter in gtest output as width by height, for example 2x1.
void PrintTo(const PlaneCase& c, std::ostream* os) { *os << c.halfWidth << "x" << c.halfHeight; }

class PlaneMesh : public GLTest, public ::testing::WithParamInterface<PlaneCase> {};

TEST_P(PlaneMesh, VerticesRunFromTopLeftClockwiseWithVZeroOnTop) {
    const PlaneCase& c = GetParam();
    QuadMesh* mesh = c.square ? velk::makeSquarePlaneMesh(c.halfWidth)
                              : velk::makeQuadPlaneMesh(c.halfWidth, c.halfHeight);
    const float w = c.halfWidth;
    const float h = c.halfHeight;
    // Corners as (x, y, u, v), starting at the top left and going clockwise, with v = 0 on the top
    // edge. For the 2x1 case: (-2,1,0,0), (2,1,1,0), (2,-1,1,1) and (-2,-1,0,1).
    const float expected[4][4] = {{-w, h, 0, 0}, {w, h, 1, 0}, {w, -h, 1, 1}, {-w, -h, 0, 1}};
    EXPECT_EQ(mesh->polygonalDrawMode, static_cast<GLenum>(GL_QUADS));
    // Factory meshes start dirty and unowned: nothing is uploaded until their first render.
    EXPECT_TRUE(mesh->dirty);
    EXPECT_EQ(mesh->referenceCount, 0);
    EXPECT_EQ(mesh->indices, (std::vector<uint32_t>{0, 1, 2, 3}));
    ASSERT_EQ(mesh->vertices.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const Vertex& v = mesh->vertices[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(v.x, expected[i][0]);
        EXPECT_EQ(v.y, expected[i][1]);
        EXPECT_EQ(v.z, 0.f);
        EXPECT_EQ(v.u, expected[i][2]);
        EXPECT_EQ(v.v, expected[i][3]);
        // Only the sum of the four colour channels is checked, and it must be 4.
        EXPECT_EQ(v.red + v.green + v.blue + v.alpha, 4.f);
        EXPECT_EQ(v.nx, 0.f);
        EXPECT_EQ(v.ny, 0.f);
        EXPECT_EQ(v.nz, 1.f);
    }
    mesh->release();
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlaneMesh,
                         ::testing::Values(PlaneCase{0.5f, 0.5f, true}, PlaneCase{2.f, 1.f, false}));

// Passes the vertex position through and writes the vertex colour.
class FlatColour : public ShaderComponent {
public:
    using ShaderComponent::ShaderComponent;
    std::string getVertexDeclarations() override { return ""; }
    std::string getFragmentDeclarations() override { return ""; }
    // Positions go straight to clip space with no matrices, so a plane of half-width 1 fills the
    // whole target whatever the matrix stack holds.
    std::string getVertexBody() override { return "gl_Position = vec4(aVertexPosition, 1.0);\n"; }
    std::string getFragmentBody() override { return ""; }
    std::string getOutColorMod() override { return "outColor = modFrag;\n"; }
    // The shader bodies use no uniforms, so there is nothing to set per draw.
    void configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) override {}
};

class MeshDraw : public GLTest {
protected:
    // The shader is compiled and loaded before the target is made. A program id of 0 stops setup,
    // since no draw could succeed.
    void SetUp() override {
        GLTest::SetUp();
        shader = new ComponentShaderBase(false);
        shader->components.push_back(new FlatColour(shader));
        shader->compileShader();
        shader->load();
        ASSERT_NE(shader->programId, 0u);
        // 8 by 8 is 64 pixels, the count that filled produces below.
        target = new OffscreenTarget(8, 8);
        options.shader = shader;
    }
    // The target is deleted before the shader, in the reverse order of SetUp.
    void TearDown() override {
        delete target;
        delete shader;
        GLTest::TearDown();
    }

    // Draws the mesh into the cleared target and reads every pixel back.
    Bytes draw(NodeRenderable* node) { return target->draw(node, &stack, &options); }

    static Bytes filled(const Bytes& rgba) { return OffscreenTarget::filled(rgba, 64); }

    ComponentShaderBase* shader = nullptr;
    OffscreenTarget* target = nullptr;
    RenderOptions options;
    MatrixStack stack;
};

// Colour channels are read back as bytes of 255: 0.2, 0.6 and 0.4 give 51, 153 and 102.
TEST_F(MeshDraw, QuadMeshDrawnThroughAComponentShaderReadsBackItsColour) {
    QuadMesh* mesh = velk::makeSquarePlaneMesh(1.f);
    for (Vertex& v : mesh->vertices) {
        v.red = 0.2f;
        v.green = 0.6f;
        v.blue = 0.4f;
        v.alpha = 1.f;
    }
    // Links the mesh's vertex layout to this shader's inputs; a draw without this step would not
    // find them.
    mesh->configureDefaultVertexAttributes(shader);
    EXPECT_EQ(draw(mesh), filled({51, 153, 102, 255}));
    // After a draw, the pass records hold the mesh's vertex array and the program that was used.
    EXPECT_EQ(options.currentVao, mesh->vaoId);
    EXPECT_EQ(options.currentProgram, shader->programId);

    // After a reload the new vertex array must be wired again, then it draws the same.
    mesh->unload();
    mesh->load();
    mesh->configureDefaultVertexAttributes(shader);
    EXPECT_EQ(draw(mesh), filled({51, 153, 102, 255}));
    mesh->release();
    expectNoGLError("quad draw");
}

// A mesh is a scene-graph child: its transform draws it and releases it at the end.
TEST_F(MeshDraw, MeshUnderATransformIsDrawnAndReleasedByIt) {
    Transform* root = new Transform();
    QuadMesh* mesh = velk::makeSquarePlaneMesh(1.f);
    // With blue cleared, the default vertex colour reads back as yellow.
    for (Vertex& v : mesh->vertices) v.blue = 0.f;
    mesh->configureDefaultVertexAttributes(shader);
    // The hold is taken by hand here; deleting root must be what frees the mesh, as the vertex
    // array check at the end shows.
    ++mesh->referenceCount;
    root->addChild(mesh, false);
    EXPECT_EQ(mesh->firstParent(), root);
    const GLuint vao = mesh->vaoId;

    // Drawing the transform draws its child mesh.
    EXPECT_EQ(draw(root), filled({255, 255, 0, 255}));

    delete root;
    EXPECT_FALSE(glIsVertexArray(vao)) << "the last holder's release deletes the mesh";
}

// The draw may use any vertex of the buffer, not only those below the index count.
TEST_F(MeshDraw, IndicesBeyondTheIndexCountAreDrawn) {
    TriMesh* mesh = new TriMesh();
    // Vertices 0 to 2 are red, sit at the origin and are never indexed. The six green ones after
    // them form two triangles that cover the whole clip square.
    for (int i = 0; i < 3; ++i) mesh->vertices.push_back({0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 1.f});
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) mesh->vertices.push_back({c[0], c[1], 0.f, 0.f, 1.f, 0.f, 1.f});
    mesh->indices = {3, 4, 5, 6, 7, 8};
    // Vertices and indices were written directly rather than through setters, so dirty is set by
    // hand to force an upload.
    mesh->dirty = true;
    mesh->configureDefaultVertexAttributes(shader);
    // Every pixel is green, so indices 3 to 8 were all drawn even though the largest of them
    // exceeds the index count of 6.
    EXPECT_EQ(draw(mesh), filled({0, 255, 0, 255}));
    mesh->release();
}

TEST_F(MeshDraw, ShaderWithoutProgramDrawsNothing) {
    // Each stage compiles; they disagree on the type of "colour", so the link fails.
    Shader broken("#version 150\nin vec3 aVertexPosition;\nout vec4 colour;\n"
                  "void main(){ colour = vec4(1.0); gl_Position = vec4(aVertexPosition, 1.0); }",
                  "#version 150\nin vec3 colour;\nout vec4 c;\nvoid main(){ c = vec4(colour, 1.0); }", false);
    // A failed link leaves the program id at 0.
    broken.load();
    ASSERT_EQ(broken.programId, 0u);
    options.shader = &broken;
    QuadMesh* mesh = velk::makeSquarePlaneMesh(1.f);
    // The attributes come from the working shader, since the broken one has no program to query.
    mesh->configureDefaultVertexAttributes(shader);
    // Nothing is drawn, so the target keeps its transparent black clear.
    EXPECT_EQ(draw(mesh), filled({0, 0, 0, 0}));
    // The fixture's fresh records show that no program was made current.
    EXPECT_EQ(options.currentProgram, 0u);
    mesh->release();
    expectNoGLError("draw without program");
}

}  // namespace

namespace {

// Leaves the texture bound to GL_TEXTURE_2D after the query.
GLint texParameter(GLuint texture, GLenum name) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// Filtering and wrapping belong to the mesh: every draw sets them on the texture bound
// at that moment, overwriting whatever the texture carried.
TEST_F(MeshDraw, EveryDrawSetsTheMeshsWrapAndFiltersOnTheBoundTexture) {
    // The texture starts with a wrap mode and filters unlike both cases below, so any overwrite by
    // a draw is visible.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    QuadMesh* mesh = velk::makeSquarePlaneMesh(1.f);
    mesh->configureDefaultVertexAttributes(shader);

    struct Case {
        GLenum wrap, mag, min;
    } cases[] = {{GL_REPEAT, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR},  // the defaults
                 {GL_CLAMP_TO_EDGE, GL_NEAREST, GL_NEAREST}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrap);
        EXPECT_EQ(mesh->wrapMode, c.wrap);
        EXPECT_EQ(mesh->magFilter, c.mag);
        EXPECT_EQ(mesh->minFilter, c.min);
        // The mesh has no textures of its own, so the draw acts on whatever is bound to
        // GL_TEXTURE_2D; the test texture is bound again before each draw.
        glBindTexture(GL_TEXTURE_2D, texture);
        draw(mesh);
        EXPECT_EQ(texParameter(texture, GL_TEXTURE_WRAP_S), static_cast<GLint>(c.wrap));
        EXPECT_EQ(texParameter(texture, GL_TEXTURE_WRAP_T), static_cast<GLint>(c.wrap));
        EXPECT_EQ(texParameter(texture, GL_TEXTURE_MAG_FILTER), static_cast<GLint>(c.mag));
        EXPECT_EQ(texParameter(texture, GL_TEXTURE_MIN_FILTER), static_cast<GLint>(c.min));
        // Switches the mesh to the second case's values; after the last case these writes have no
        // effect.
        mesh->wrapMode = GL_CLAMP_TO_EDGE;
        mesh->magFilter = GL_NEAREST;
        mesh->minFilter = GL_NEAREST;
    }
    mesh->release();
    glDeleteTextures(1, &texture);
    expectNoGLError("texture parameters");
}

}  // namespace
