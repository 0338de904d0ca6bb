// OBJ files made into meshes: one new triangle mesh per shape, drawn.
#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"
#include "engine/graphics/ObjLoader.h"
#include "engine/graphics/TriMesh.h"
#include "engine/graphics/shader/ComponentShaderBase.h"

#include "OffscreenTarget.h"
#include "ShaderTestComponents.h"
#include "support/GLContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using velk::test::GLTest;
using velk::test::OffscreenTarget;

using ObjMeshes = GLTest;

// The square has neither normals nor texture coordinates, while the triangle's faces all use
// normal 1.
TEST_F(ObjMeshes, EveryShapeBecomesANewTriangleMeshThatDraws) {
    velk::test::TempDir dir;
    const std::string path = dir.file("model.obj");
    // A square over the whole target without normals or texture coordinates, then a triangle.
    velk::test::writeWholeFile(path,
                               "o square\nv -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n"
                               "o corner\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 5//1 6//1 7//1\n");
    // The parse result is the reference that loadObj's meshes must match, shape by shape and in
    // order.
    const std::vector<velk::ObjShape> shapes = velk::parseObj(path);
    // loadObj yields one TriMesh per shape, both already loaded but not yet uploaded.
    std::vector<TriMesh*> meshes = velk::loadObj(path);
    ASSERT_EQ(meshes.size(), 2u);
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        SCOPED_TRACE("mesh " + std::to_string(i));
        const TriMesh* mesh = meshes[i];
        EXPECT_EQ(mesh->polygonalDrawMode, static_cast<GLenum>(GL_TRIANGLES));
        EXPECT_EQ(mesh->referenceCount, 0);
        EXPECT_TRUE(mesh->autoRelease);
        EXPECT_TRUE(mesh->loaded);
        EXPECT_TRUE(mesh->dirty);  // uploaded at the first render
        EXPECT_EQ(mesh->indices, shapes[i].indices);
        ASSERT_EQ(mesh->vertices.size(), shapes[i].vertices.size());
        // The vertices must be identical in memory, not just equal field by field.
        EXPECT_EQ(std::memcmp(mesh->vertices.data(), shapes[i].vertices.data(),
                              mesh->vertices.size() * sizeof(Vertex)),
                  0);
    }
    // The four-corner face keeps its 4 corners as 4 vertices; the triangle keeps 3.
    EXPECT_EQ(meshes[0]->vertices.size(), 4u);
    EXPECT_EQ(meshes[1]->vertices.size(), 3u);

    ComponentShaderBase shader(false);
    shader.components.push_back(new velk::test::ClipW(&shader, 1.0f));  // white vertices as they are
    shader.compileShader();
    shader.load();
    ASSERT_NE(shader.programId, 0u);
    meshes[0]->configureDefaultVertexAttributes(&shader);
    OffscreenTarget target(4, 4);
    MatrixStack stack;
    RenderOptions options;
    options.shader = &shader;
    // The square spans -1 to 1 in clip space, so it covers all 16 pixels of the 4x4 target in
    // white.
    EXPECT_EQ(target.draw(meshes[0], &stack, &options), OffscreenTarget::filled({255, 255, 255, 255}, 16));
    // The draw uploaded the mesh and cleared its dirty flag.
    EXPECT_FALSE(meshes[0]->dirty);

    // With a reference count of 0, the meshes are deleted directly.
    for (TriMesh* mesh : meshes) delete mesh;
    expectNoGLError("obj meshes");
}

}  // namespace
