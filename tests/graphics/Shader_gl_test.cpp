// Shader programs against a real GL context on the virtual display.
#include "engine/graphics/shader/Shader.h"

#include "support/GLContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using velk::test::GLTest;

// Every engine attribute name and numLights feed the output colour or position, so the linker
// keeps them all active; GL gives an input the shader never uses the location -1, the same as a
// missing one.
const char* const FULL_VERTEX =
    "#version 150\n"
    "in vec3 aVertexPosition;\n"
    "in vec4 aVertexColor;\n"
    "in vec3 aVertexNormals;\n"
    "in vec2 aVertexUVs;\n"
    "uniform int numLights;\n"
    "out vec4 colour;\n"
    "void main(){\n"
    "\tcolour = aVertexColor + vec4(aVertexNormals, float(numLights)) + vec4(aVertexUVs, 0.0, 0.0);\n"
    "\tgl_Position = vec4(aVertexPosition, 1.0);\n"
    "}";
// Of the engine's names only aVertexPosition appears here; aColour is used, so it stays active,
// but the engine never asks for that name, so its fields for colour, normals, UVs and numLights
// should all read -1.
const char* const POSITION_ONLY_VERTEX =
    "#version 150\n"
    "in vec3 aVertexPosition;\n"
    "in vec4 aColour;\n"  // not one of the engine's names: never connected
    "out vec4 colour;\n"
    "void main(){ colour = aColour; gl_Position = vec4(aVertexPosition, 1.0); }";
// Reads "colour" as a vec4, matching what both FULL_VERTEX and POSITION_ONLY_VERTEX write, so
// either pair links.
const char* const PLAIN_FRAGMENT =
    "#version 150\n"
    "in vec4 colour;\n"
    "out vec4 outColor;\n"
    "void main(){ outColor = colour; }";
// Each stage compiles; together they disagree on the type of "colour".
const char* const MISMATCHED_FRAGMENT =
    "#version 150\n"
    "in vec3 colour;\n"
    "out vec4 outColor;\n"
    "void main(){ outColor = vec4(colour, 1.0); }";

// ShaderGL adds nothing to GLTest; it only gives these tests a fixture name that runs them with a
// current context.
class ShaderGL : public GLTest {};

TEST_F(ShaderGL, LoadLinksAndFindsTheAttributesAndLightCount) {
    // The last argument is false here; DestructorDeletesTheProgramItOwns passes true and expects
    // the shader to delete itself on release, so false keeps these stack objects from doing so.
    Shader shader(FULL_VERTEX, PLAIN_FRAGMENT, false);
    // A clean compile and link must print nothing: any compiler or linker log would show up in the
    // captured text.
    testing::internal::CaptureStdout();
    shader.load();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(shader.loaded);
    ASSERT_NE(shader.programId, 0u);
    EXPECT_TRUE(glIsProgram(shader.programId));
    // The four attribute fields must each hold a real location (0 or more) and no two may share
    // one; the nested loop checks all 6 pairs of the 4.
    const GLint locations[] = {shader.aVertexPositionLocation, shader.aVertexColorLocation,
                               shader.aVertexNormalsLocation, shader.aVertexUVsLocation};
    for (GLint location : locations) EXPECT_GE(location, 0);
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) EXPECT_NE(locations[i], locations[j]);
    }
    // The stored values must be the ones GL reports for the linked program, not numbers the shader
    // assigned itself.
    EXPECT_EQ(shader.aVertexPositionLocation, glGetAttribLocation(shader.programId, "aVertexPosition"));
    EXPECT_EQ(shader.aVertexUVsLocation, glGetAttribLocation(shader.programId, "aVertexUVs"));
    EXPECT_EQ(shader.numLightsLocation, glGetUniformLocation(shader.programId, "numLights"));
    EXPECT_GE(shader.numLightsLocation, 0);
    EXPECT_FALSE(shader.isCompiled);  // only component shaders are "compiled"
    expectNoGLError("load");
}

// Only aVertexPosition should get a location; every name the program lacks should stay at -1
// rather than some default slot.
TEST_F(ShaderGL, MissingAttributesStayUnconnected) {
    Shader shader(POSITION_ONLY_VERTEX, PLAIN_FRAGMENT, false);
    shader.load();
    ASSERT_NE(shader.programId, 0u);
    EXPECT_GE(shader.aVertexPositionLocation, 0);
    EXPECT_EQ(shader.aVertexColorLocation, -1);
    EXPECT_EQ(shader.aVertexNormalsLocation, -1);
    EXPECT_EQ(shader.aVertexUVsLocation, -1);
    EXPECT_EQ(shader.numLightsLocation, -1);
    expectNoGLError("load");
}

TEST_F(ShaderGL, LoadUnloadReloadKeepsOneProgram) {
    Shader shader(FULL_VERTEX, PLAIN_FRAGMENT, false);
    shader.load();
    const GLuint first = shader.programId;
    ASSERT_NE(first, 0u);

    // A second load while loaded must keep the first program, not build and leak a new one.
    shader.load();  // already loaded: the same program
    EXPECT_EQ(shader.programId, first);

    // Setting dirty to false and isCompiled to true first lets the test see that unload puts them
    // back to true and false.
    shader.dirty = false;
    shader.isCompiled = true;
    testing::internal::CaptureStdout();
    shader.unload();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(shader.loaded);
    // glIsProgram going false shows unload deleted the GL program itself, not only the id field.
    EXPECT_FALSE(glIsProgram(first));
    EXPECT_EQ(shader.programId, 0u);
    EXPECT_EQ(shader.aVertexPositionLocation, -1);
    EXPECT_EQ(shader.aVertexColorLocation, -1);
    EXPECT_EQ(shader.aVertexNormalsLocation, -1);
    EXPECT_EQ(shader.aVertexUVsLocation, -1);
    EXPECT_EQ(shader.numLightsLocation, -1);
    EXPECT_TRUE(shader.dirty);
    EXPECT_FALSE(shader.isCompiled);

    // Reloading after an unload rebuilds from the texts the shader kept; the normals location
    // coming back shows FULL_VERTEX was used again.
    shader.load();  // from the kept texts
    ASSERT_NE(shader.programId, 0u);
    EXPECT_TRUE(glIsProgram(shader.programId));
    EXPECT_GE(shader.aVertexNormalsLocation, 0);
    shader.unload();
    EXPECT_FALSE(glIsProgram(first));
    expectNoGLError("reload");
}

TEST_F(ShaderGL, NewTextsTakeEffectOnlyAfterAReload) {
    Shader shader(FULL_VERTEX, PLAIN_FRAGMENT, false);
    shader.load();
    const GLuint program = shader.programId;
    // setSources swaps the texts while the first program is still loaded; the load straight after
    // is a no-op, so the old program and its locations stay until an unload forces a rebuild.
    shader.setSources(POSITION_ONLY_VERTEX, PLAIN_FRAGMENT);
    shader.load();
    EXPECT_EQ(shader.programId, program);
    EXPECT_GE(shader.aVertexNormalsLocation, 0);  // still the old program
    shader.unload();
    shader.load();
    EXPECT_EQ(shader.aVertexNormalsLocation, -1);
    expectNoGLError("setSources");
}

TEST_F(ShaderGL, FailedLinkPrintsItsLogAndLeavesNoProgram) {
    Shader shader(FULL_VERTEX, MISMATCHED_FRAGMENT, false);
    // dirty is cleared before the failed load so the later check can show that a failed link and
    // the unload after it leave this field alone.
    shader.dirty = false;
    testing::internal::CaptureStdout();
    shader.load();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(printed.empty());
    // The linker's log, which names the mismatched "colour", is printed; the compile report must
    // not appear, because each stage compiled alone.
    EXPECT_NE(printed.find("colour"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("could not be compiled"), std::string::npos) << printed;
    // loaded turns true even though no program exists, so a later unload still runs, and the
    // locations stay at -1.
    EXPECT_TRUE(shader.loaded);
    EXPECT_EQ(shader.programId, 0u);
    EXPECT_EQ(shader.aVertexPositionLocation, -1);
    EXPECT_EQ(shader.aVertexColorLocation, -1);
    EXPECT_EQ(shader.aVertexNormalsLocation, -1);
    EXPECT_EQ(shader.aVertexUVsLocation, -1);
    EXPECT_EQ(shader.numLightsLocation, -1);
    expectNoGLError("failed link");

    testing::internal::CaptureStdout();
    shader.unload();
    // Unloading with programId 0 prints this fixed line and a blank line instead of deleting a
    // program.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "not actually a shader?\n\n");
    EXPECT_FALSE(shader.loaded);
    EXPECT_FALSE(shader.dirty);  // fields as they were
    EXPECT_EQ(shader.programId, 0u);
    expectNoGLError("unload after failed link");
}

TEST_F(ShaderGL, FailedStagePrintsTheReportAndLeavesNoProgram) {
    const std::string badVertex = "#version 150\nvoid main(){ this is not glsl }";
    Shader shader(badVertex, PLAIN_FRAGMENT, false);
    testing::internal::CaptureStdout();
    shader.load();
    const std::string printed = testing::internal::GetCapturedStdout();
    // The expected head is a tab, the report line, a blank line, the failing source text and three
    // newlines; the compiler's own log is whatever follows.
    const std::string head = "\tERROR: Shader could not be compiled.\n\n" + badVertex + "\n\n\n";
    ASSERT_GE(printed.size(), head.size());
    EXPECT_EQ(printed.substr(0, head.size()), head);
    EXPECT_GT(printed.size(), head.size() + 1);  // the compiler's log follows
    EXPECT_EQ(printed.back(), '\n');
    EXPECT_TRUE(shader.loaded);
    // The fragment stage alone would link; no program is built from it.
    EXPECT_EQ(shader.programId, 0u);
    EXPECT_EQ(shader.aVertexPositionLocation, -1);
    EXPECT_EQ(shader.numLightsLocation, -1);
    // The failed stage was never attached, detached or deleted: no error is pending.
    expectNoGLError("failed compile");
    testing::internal::CaptureStdout();
    shader.unload();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "not actually a shader?\n\n");
    EXPECT_FALSE(shader.loaded);
    expectNoGLError("unload after failed compile");
}

TEST_F(ShaderGL, MissingFileIsReportedWithItsName) {
    velk::test::TempDir dir;
    // This constructor takes a base path with no extension; the report must name it with both
    // .vert and .frag appended.
    Shader shader(dir.file("absent"), false, false);
    testing::internal::CaptureStdout();
    shader.load();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("ERROR: Shader could not be compiled."), std::string::npos);
    EXPECT_NE(printed.find(dir.file("absent.vert")), std::string::npos);
    EXPECT_NE(printed.find(dir.file("absent.frag")), std::string::npos);
    EXPECT_TRUE(shader.loaded);
    EXPECT_EQ(shader.programId, 0u);
    expectNoGLError("missing file");
    testing::internal::CaptureStdout();
    shader.unload();
    // The captured text is thrown away only so that whatever unload prints stays out of the test
    // output.
    testing::internal::GetCapturedStdout();
}

TEST_F(ShaderGL, GeometryStageIsBuiltIn) {
    const std::string vertex =
        "#version 150\nin vec3 aVertexPosition;\nout vec4 colourGeo;\n"
        "void main(){ colourGeo = vec4(1.0); gl_Position = vec4(aVertexPosition, 1.0); }";
    const std::string geometry =
        "#version 150\nlayout(points) in;\nlayout(points, max_vertices = 1) out;\n"
        "in vec4 colourGeo[];\nout vec4 colour;\n"
        "void main(){ colour = colourGeo[0]; gl_Position = gl_in[0].gl_Position; EmitVertex(); }";
    // Shader(false) starts with no texts; the three-argument setSources adds a geometry stage
    // between vertex and fragment.
    Shader shader(false);
    shader.setSources(vertex, PLAIN_FRAGMENT, geometry);
    testing::internal::CaptureStdout();
    shader.load();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(shader.programId, 0u);
    GLint attached = 0;
    glGetProgramiv(shader.programId, GL_ATTACHED_SHADERS, &attached);
    // The vertex and fragment stages are detached after the link; the geometry stage
    // stays attached (already marked for deletion) and goes with the program.
    EXPECT_EQ(attached, 1);
    GLuint names[2] = {0, 0};
    // Two slots are offered but only one name is expected back, the geometry stage left attached.
    glGetAttachedShaders(shader.programId, 2, nullptr, names);
    GLint type = 0;
    glGetShaderiv(names[0], GL_SHADER_TYPE, &type);
    EXPECT_EQ(type, GL_GEOMETRY_SHADER);
    GLint flagged = GL_FALSE;
    glGetShaderiv(names[0], GL_DELETE_STATUS, &flagged);
    EXPECT_EQ(flagged, GL_TRUE);
    GLint outputType = 0;
    glGetProgramiv(shader.programId, GL_GEOMETRY_OUTPUT_TYPE, &outputType);
    EXPECT_EQ(outputType, GL_POINTS);
    shader.unload();
    // Unloading deletes the program, and with it the geometry shader already flagged for deletion,
    // so its name is gone too.
    EXPECT_FALSE(glIsShader(names[0]));
    expectNoGLError("geometry");
}

TEST_F(ShaderGL, DestructorDeletesTheProgramItOwns) {
    // true turns on auto-release, so release at a count of 0 destroys the object and its
    // destructor must delete the program.
    auto* shader = new Shader(FULL_VERTEX, PLAIN_FRAGMENT, true);
    shader->load();
    const GLuint program = shader->programId;
    ASSERT_TRUE(glIsProgram(program));
    shader->release();  // count 0 -> -1 with auto-release: deleted
    EXPECT_FALSE(glIsProgram(program));
    expectNoGLError("destructor");
}

TEST_F(ShaderGL, ConfigureVertexAttributeWiresThenRestoresBindings) {
    GLuint vaos[2];
    GLuint buffers[2];
    glGenVertexArrays(2, vaos);
    glGenBuffers(2, buffers);
    glBindVertexArray(vaos[1]);  // the target vertex array exists once bound
    glBindVertexArray(vaos[0]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);

    // Reads a current binding so the test can show configureVertexAttribute puts back the vertex
    // array and array buffer it found.
    auto bound = [](GLenum what) {
        GLint name = 0;
        glGetIntegerv(what, &name);
        return static_cast<GLuint>(name);
    };

    // Location -1 must leave both bindings alone and enable no attribute, as the final check on
    // location 1 shows.
    velk::configureVertexAttribute(-1, 3, 12, vaos[1], buffers[1], 48);
    EXPECT_EQ(bound(GL_VERTEX_ARRAY_BINDING), vaos[0]);
    EXPECT_EQ(bound(GL_ARRAY_BUFFER_BINDING), buffers[0]);

    // Arguments are location 2, 4 components, a byte offset of 12, the target vertex array and
    // buffer, and a stride of 48.
    velk::configureVertexAttribute(2, 4, 12, vaos[1], buffers[1], 48);
    EXPECT_EQ(bound(GL_VERTEX_ARRAY_BINDING), vaos[0]);
    EXPECT_EQ(bound(GL_ARRAY_BUFFER_BINDING), buffers[0]);

    auto attribute = [](GLenum what) {
        GLint value = 0;
        glGetVertexAttribiv(2, what, &value);
        return value;
    };
    // Attribute 2 is still disabled in vaos[0], so the call made its changes only while vaos[1]
    // was bound.
    EXPECT_EQ(attribute(GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_FALSE);  // the previous array is untouched
    glBindVertexArray(vaos[1]);
    EXPECT_EQ(attribute(GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_TRUE);
    EXPECT_EQ(attribute(GL_VERTEX_ATTRIB_ARRAY_SIZE), 4);
    EXPECT_EQ(attribute(GL_VERTEX_ATTRIB_ARRAY_STRIDE), 48);
    EXPECT_EQ(attribute(GL_VERTEX_ATTRIB_ARRAY_TYPE), GL_FLOAT);
    EXPECT_EQ(attribute(GL_VERTEX_ATTRIB_ARRAY_NORMALIZED), GL_FALSE);
    EXPECT_EQ(static_cast<GLuint>(attribute(GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING)), buffers[1]);
    void* pointer = nullptr;
    glGetVertexAttribPointerv(2, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    // The offset 12 comes back as the attribute's pointer value, since a buffer is bound to the
    // attribute.
    EXPECT_EQ(reinterpret_cast<std::size_t>(pointer), 12u);
    GLint other = 0;
    glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &other);
    EXPECT_EQ(other, GL_FALSE);  // location -1 enabled nothing

    // Vertex array 0 is bound again before both arrays are deleted, so no deleted name stays
    // bound.
    glBindVertexArray(0);
    glDeleteVertexArrays(2, vaos);
    glDeleteBuffers(2, buffers);
    expectNoGLError("configureVertexAttribute");
}

}  // namespace
