// OBJ files through the parse step (no GL context): the vertices and indices of each
// shape, and the files that end the program with status 1.
#include "engine/graphics/ObjLoader.h"

#include "support/TestSupport.h"

#include <glm/glm.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using velk::ObjShape;
using velk::test::TempDir;

// One expected vertex; its colour is left out because every parsed vertex must be opaque white.
struct Corner {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct ExpectedShape {
    std::vector<Corner> vertices;
    std::vector<uint32_t> indices;
};

struct ObjCase {
    const char* name;
    const char* text;
    std::vector<ExpectedShape> shapes;
};

// The values expected for a vertex whose face gives no normal or texture coordinate.
const glm::vec3 NO_NORMAL(0.0f);
const glm::vec2 NO_UV(0.0f);
const glm::vec3 UP(0.0f, 0.0f, 1.0f);

// Each call writes over the same file in the directory, so the cases of one loop reuse it.
std::vector<ObjShape> parse(const TempDir& dir, const std::string& text) {
    const std::string path = dir.file("model.obj");
    velk::test::writeWholeFile(path, text);
    return velk::parseObj(path);
}

// The size check is a fatal assertion, so a mismatch returns before the loop indexes past the end.
void expectShape(const ObjShape& actual, const ExpectedShape& expected) {
    ASSERT_EQ(actual.vertices.size(), expected.vertices.size());
    EXPECT_EQ(actual.indices, expected.indices);
    for (std::size_t i = 0; i < expected.vertices.size(); ++i) {
        SCOPED_TRACE("vertex " + std::to_string(i));
        const Vertex& v = actual.vertices[i];
        const Corner& e = expected.vertices[i];
        EXPECT_EQ(glm::vec3(v.x, v.y, v.z), e.position);
        EXPECT_EQ(glm::vec4(v.red, v.green, v.blue, v.alpha), glm::vec4(1.0f));
        EXPECT_EQ(glm::vec3(v.nx, v.ny, v.nz), e.normal);
        EXPECT_EQ(glm::vec2(v.u, v.v), e.uv);
    }
}

TEST(ObjParse, ShapesVerticesAndIndices) {
    // The expected texture coordinates are stored with v flipped to 1 - v: vt 0 0 becomes (0,1)
    // and vt 0.25 0.75 becomes (0.25,0.25). In the seam case, corner 3/4/2 differs from 3/3/1 and
    // becomes a new vertex 3, while repeated combinations reuse their index. In the two-shape
    // case, vertices are numbered by first use, so f 4 6 5 lists (5,5,5), (5,6,5) and (6,5,5) as
    // indices 0, 1 and 2.
    const std::vector<ObjCase> cases = {
        {"corners with one normal share their vertices",
         "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 1\n"
         "f 1//1 2//1 3//1\nf 1//1 3//1 4//1\n",
         {{{{{0, 0, 0}, UP, NO_UV}, {{1, 0, 0}, UP, NO_UV}, {{1, 1, 0}, UP, NO_UV}, {{0, 1, 0}, UP, NO_UV}},
           {0, 1, 2, 0, 2, 3}}}},
        {"a texture seam: more coordinates than positions",
         "v 0 0 0\nv 1 0 0\nv 1 1 0\n"
         "vt 0 0\nvt 1 0\nvt 1 1\nvt 0.5 0.5\n"
         "vn 0 0 1\nvn 0 1 0\n"
         "f 1/1/1 2/2/1 3/3/1\nf 3/4/2 2/2/1 1/1/1\n",
         {{{{{0, 0, 0}, UP, {0, 1}},
            {{1, 0, 0}, UP, {1, 1}},
            {{1, 1, 0}, UP, {1, 0}},
            {{1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f}}},
           {0, 1, 2, 3, 1, 0}}}},
        {"two shapes: two meshes of their own vertices",
         "o first\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"
         "o second\nv 5 5 5\nv 6 5 5\nv 5 6 5\nf 4 6 5\n",
         {{{{{0, 0, 0}, NO_NORMAL, NO_UV}, {{1, 0, 0}, NO_NORMAL, NO_UV}, {{0, 1, 0}, NO_NORMAL, NO_UV}}, {0, 1, 2}},
          {{{{5, 5, 5}, NO_NORMAL, NO_UV}, {{5, 6, 5}, NO_NORMAL, NO_UV}, {{6, 5, 5}, NO_NORMAL, NO_UV}},
           {0, 1, 2}}}},
        {"no normals and no texture coordinates", "v 0 0 0\nv 2 0 0\nv 0 2 1\nf 1 2 3\n",
         {{{{{0, 0, 0}, NO_NORMAL, NO_UV}, {{2, 0, 0}, NO_NORMAL, NO_UV}, {{0, 2, 1}, NO_NORMAL, NO_UV}},
           {0, 1, 2}}}},
        {"u 0.25 v 0.75 is stored as (0.25, 0.25)", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.75\nf 1/1 2/1 3/1\n",
         {{{{{0, 0, 0}, NO_NORMAL, {0.25f, 0.25f}},
            {{1, 0, 0}, NO_NORMAL, {0.25f, 0.25f}},
            {{0, 1, 0}, NO_NORMAL, {0.25f, 0.25f}}},
           {0, 1, 2}}}},
        {"negative indices count back from the last line read",
         "v 9 9 9\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 1\nvn 0 0 1\nf -3/-1/-1 -2/-1/-1 -1/-1/-1\n",
         {{{{{0, 0, 0}, UP, {0, 0}}, {{1, 0, 0}, UP, {0, 0}}, {{0, 1, 0}, UP, {0, 0}}}, {0, 1, 2}}}},
        {"a missing material library still loads",
         "mtllib absent.mtl\nusemtl paint\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
         {{{{{0, 0, 0}, NO_NORMAL, NO_UV}, {{1, 0, 0}, NO_NORMAL, NO_UV}, {{0, 1, 0}, NO_NORMAL, NO_UV}}, {0, 1, 2}}}},
        {"no faces: no shapes", "v 0 0 0\nv 1 0 0\n", {}},
    };
    // One directory serves every case, since parse overwrites its file each time.
    TempDir dir;
    for (const ObjCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ObjShape> shapes = parse(dir, c.text);
        ASSERT_EQ(shapes.size(), c.shapes.size());
        for (std::size_t s = 0; s < shapes.size(); ++s) {
            SCOPED_TRACE("shape " + std::to_string(s));
            expectShape(shapes[s], c.shapes[s]);
        }
    }
}

// The quad is 2 by 1. Its two triangles must use all four corners, each with the face's
// counter-clockwise winding.
TEST(ObjParse, AQuadFaceGivesTwoTrianglesCoveringIt) {
    TempDir dir;
    const std::vector<ObjShape> shapes = parse(dir, "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\nf 1 2 3 4\n");
    ASSERT_EQ(shapes.size(), 1u);
    const ObjShape& quad = shapes[0];
    ASSERT_EQ(quad.vertices.size(), 4u);
    ASSERT_EQ(quad.indices.size(), 6u);
    EXPECT_EQ(std::set<uint32_t>(quad.indices.begin(), quad.indices.end()), (std::set<uint32_t>{0, 1, 2, 3}));
    float area = 0.0f;
    for (int t = 0; t < 2; ++t) {
        glm::vec3 p[3];
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = quad.vertices[quad.indices[3 * t + k]];
            p[k] = glm::vec3(v.x, v.y, v.z);
        }
        // Half the z part of the cross product is the signed area in the xy plane, positive for
        // counter-clockwise: two triangles of area 1 add up to the quad's 2.
        const float z = glm::cross(p[1] - p[0], p[2] - p[0]).z / 2.0f;
        EXPECT_GT(z, 0.0f) << "triangle " << t << " keeps the face's winding";
        area += z;
    }
    EXPECT_FLOAT_EQ(area, 2.0f);  // no overlap, no gap
}

// The death tests' child process runs the test again from its start, so the files
// have fixed names in the working folder, not in a fresh temporary folder.
class ObjFailure : public ::testing::Test {
protected:
    // The threadsafe style runs the whole test again in a child process, so the file must be
    // rewritten there under the same name.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    // Removes the file even after a failed check.
    void TearDown() override { std::remove(path.c_str()); }
    // The file is named after the current test, so tests do not share one, and the parent and
    // child compute the same path.
    const std::string& write(const std::string& text) {
        path = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".obj";
        velk::test::writeWholeFile(path, text);
        return path;
    }
    std::string path;
};

TEST_F(ObjFailure, AnIndexOutOfRangeEndsWithStatus1) {
    struct Case {
        const char* name;
        const char* faces;
        const char* message;
    };
    // Three positions, two normals and two texture coordinates.
    const std::string head = "o logo\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvn 0 1 0\nvt 0 0\nvt 1 1\n";
    const Case cases[] = {
        {"a position past the end", "f 1 2 4\n", "shape \"logo\" uses position 4 of 3"},
        // The triangulation alone would drop this face without a word.
        {"a position past the end in a quad", "f 1 2 3 9\n", "shape \"logo\" uses position 9 of 3"},
        {"a relative position before the first", "f -4 -2 -1\n", "shape \"logo\" uses position 0 of 3"},
        {"a normal past the end", "f 1//1 2//3 3//1\n", "shape \"logo\" uses normal 3 of 2"},
        {"a texture coordinate past the end", "f 1/1 2/2 3/5\n", "shape \"logo\" uses texture coordinate 5 of 2"},
        // The loader resolves these to -1, its own mark for an absent normal or coordinate.
        {"a relative normal just before the first", "f 1 2 3\nf 1//-1 2//-2 3//-3\n",
         "face 2 uses normal -3 with 2 before it"},
        {"a relative texture coordinate just before the first", "f 1/-3 2/-3 3/-3\n",
         "face 1 uses texture coordinate -3 with 2 before it"},
    };
    // Every case overwrites the same file before the child parses it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(head + c.faces);
        // Eq requires standard error to match the whole message exactly, not just part of it.
        EXPECT_EXIT(velk::parseObj(path), ::testing::ExitedWithCode(1),
                    ::testing::Eq("OBJ file [" + path + "]: " + c.message + "\n"));
    }
}

TEST_F(ObjFailure, ALoaderFailureEndsWithStatus1AndItsText) {
    // What the program printed before is flushed first: with standard output sent to
    // standard error it comes ahead of the loader's text.
    const std::string missing = "no-such-folder/absent.obj";
    // stdout is flushed first so that only this test's text is still buffered when output is
    // redirected.
    EXPECT_EXIT(
        {
            std::fflush(stdout);  // the test framework's own lines
            std::printf("printed before ");
            dup2(STDERR_FILENO, STDOUT_FILENO);
            velk::parseObj(missing);
        },
        ::testing::ExitedWithCode(1), ::testing::Eq("printed before Cannot open file [" + missing + "]\n\n"));

    write("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n");  // OBJ indices start at 1
    // The ^ anchors the pattern at the start of standard error.
    EXPECT_EXIT(velk::parseObj(path), ::testing::ExitedWithCode(1), "^Failed parse `f' line");
}

}  // namespace
