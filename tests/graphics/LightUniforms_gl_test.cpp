// Uploads of lights and materials into a program that declares the light and material
// blocks, read back from the program with glGetUniform*.
#include "engine/core/Log.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"
#include "engine/core/Step.h"
#include "engine/core/Transform.h"
#include "engine/graphics/LightUniforms.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PlaneMesh.h"
#include "engine/graphics/PointLight.h"
#include "engine/graphics/QuadMesh.h"
#include "engine/graphics/SpotLight.h"
#include "engine/graphics/shader/GLSLVocabulary.h"
#include "engine/graphics/shader/Shader.h"

#include "OffscreenTarget.h"
#include "support/GLContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using velk::test::GLTest;

// The vertex stage only passes the position through, so every uniform these tests read belongs to
// the fragment stage.
const std::string VERTEX =
    "#version 150\n"
    "in vec3 aVertexPosition;\n"
    "void main(){ gl_Position = vec4(aVertexPosition, 1.0); }";
// Reads every member of every element, so the compiler keeps them all.
const std::string LIT_FRAGMENT =
    "#version 150\n" + GLSL_LIGHT_BLOCK + GLSL_MATERIAL_BLOCK +
    "out vec4 outColor;\n"
    "void main(){\n"
    "\tvec4 s = vec4(0.0);\n"
    "\tfor(int i = 0; i < numLights; ++i){\n"
    "\t\ts += vec4(lights[i].position + lights[i].intensities + lights[i].coneDirection,\n"
    "\t\t\tfloat(lights[i].type) + lights[i].ambientCoefficient + lights[i].attenuation +\n"
    "\t\t\tlights[i].cutoff + lights[i].coneAngle);\n"
    "\t}\n"
    "\tfor(int j = 0; j < numMaterials; ++j){\n"
    "\t\ts += vec4(materials[j].specularColor, materials[j].shininess);\n"
    "\t}\n"
    "\toutColor = s;\n"
    "}";
// Declares neither block, so every light and material location in its program is -1; used to show
// that uploads aimed at such a program raise no GL error.
const std::string UNLIT_FRAGMENT =
    "#version 150\n"
    "out vec4 outColor;\n"
    "void main(){ outColor = vec4(1.0); }";

// Each test gets a fresh program linked from LIT_FRAGMENT and made current, with options pointing
// at that program and at the fixture's lights list, so configureLights reads exactly the lights a
// test has placed and writes into the program being read back.
class LightUniformsGL : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // makeProgram already expects a non-zero id, so a compile or link failure of the lit text
        // shows up as a failure here rather than as odd readings later.
        program = makeProgram(LIT_FRAGMENT);
        options.shader = program.get();
        options.lights = &lights;
        // glUniform* calls write into the current program, so it is made current before any test
        // marks slots by hand; TearDown unbinds it again before the context goes.
        glUseProgram(program->programId);
    }
    void TearDown() override {
        glUseProgram(0);
        GLTest::TearDown();
    }

    std::unique_ptr<Shader> makeProgram(const std::string& fragment) {
        auto shader = std::make_unique<Shader>(VERTEX, fragment, false);
        shader->load();
        // A program id of 0 means load did not link the program; every location read from it would
        // then be -1.
        EXPECT_NE(shader->programId, 0u);
        return shader;
    }
    // Hangs the light in the scene at position p and takes its world position.
    template <class L>
    L* place(L* light, const glm::vec3& p) {
        // addChild returns the light's wrapper, which is the transform that gets moved; the update
        // then gives the light its world position and marks it dirty, so under the unmoved root
        // position equals p.
        root.addChild(light)->translate(p);
        root.update(&step);
        // Placement order is slot order: the first light placed is expected in lights[0], the next
        // in lights[1].
        lights.push_back(light);
        return light;
    }
    GLint location(const std::string& name, GLuint id = 0) const {
        // An id of 0 stands for the fixture's program; a name the program lacks or optimised away
        // gives -1.
        return glGetUniformLocation(id == 0 ? program->programId : id, name.c_str());
    }
    int intOf(const std::string& name, GLuint id = 0) const {
        // A value no test uploads, so a read that leaves the variable untouched shows as a
        // mismatch instead of as a plausible zero.
        GLint value = -12345;
        glGetUniformiv(id == 0 ? program->programId : id, location(name, id), &value);
        return value;
    }
    float floatOf(const std::string& name, GLuint id = 0) const {
        GLfloat value = -12345.0f;
        glGetUniformfv(id == 0 ? program->programId : id, location(name, id), &value);
        return value;
    }
    glm::vec3 vec3Of(const std::string& name, GLuint id = 0) const {
        glm::vec3 value(-12345.0f);
        // Reads three floats into x, y and z, relying on glm::vec3 keeping its components next to
        // each other.
        glGetUniformfv(id == 0 ? program->programId : id, location(name, id), &value.x);
        return value;
    }
    static std::string at(int i, const std::string& member) {
        // For example at(1, "cutoff") gives "lights[1].cutoff", the GLSL name of one member of one
        // array element.
        return "lights[" + std::to_string(i) + "]." + member;
    }

    // Checks only the members every light type writes; the cone members are checked by each test,
    // since a point light leaves them unwritten.
    void expectLightAt(int i, const Light& light, GLuint id = 0) const {
        SCOPED_TRACE("light " + std::to_string(i));
        EXPECT_EQ(intOf(at(i, "type"), id), light.type);
        EXPECT_EQ(vec3Of(at(i, "position"), id), light.position);
        EXPECT_EQ(vec3Of(at(i, "intensities"), id), light.intensities);
        EXPECT_EQ(floatOf(at(i, "ambientCoefficient"), id), light.ambientCoefficient);
        EXPECT_EQ(floatOf(at(i, "attenuation"), id), light.attenuation);
        EXPECT_EQ(floatOf(at(i, "cutoff"), id), light.cutoff);
    }
    // Marks slot i's cone so that a write to it shows.
    void markCone(int i) const {
        // 99 and (9, 8, 7) are values no light here carries, so finding them after configureLights
        // proves the slot's cone was not written.
        glUniform1f(location(at(i, "coneAngle")), 99.0f);
        glUniform3f(location(at(i, "coneDirection")), 9.0f, 8.0f, 7.0f);
    }

    std::unique_ptr<Shader> program;
    // Non-owning pointers; the lights are owned through root, and their order is the slot order
    // checked.
    std::vector<Light*> lights;
    RenderOptions options;
    Transform root;  // owns the lights through their wrappers
    Step step;
};

// Both lights are dirty from placement; the test expects a count of 2, every member of each
// written in list order, the spot light's cone written, the point light's cone still marked, and
// both lights clean afterwards.
TEST_F(LightUniformsGL, DirtyLightsAreWrittenWholeAndPointLightsLeaveTheConeAlone) {
    QuadMesh mesh;
    PointLight* point = place(new PointLight(glm::vec3(1.0f, 0.5f, 0.25f), 0.5f, 0.001f, -1.0f),
                              glm::vec3(1.0f, 2.0f, 3.0f));
    SpotLight* spot = place(new SpotLight(glm::vec3(0.2f, 0.3f, 0.4f), 0.1f, 2.0f, 7.0f, 30.0f,
                                          glm::vec3(0.0f, -2.0f, 0.0f)),
                            glm::vec3(-4.0f, 5.0f, 0.5f));
    ASSERT_EQ(spot->position, glm::vec3(-4.0f, 5.0f, 0.5f));
    markCone(0);
    markCone(1);

    // The node passed is a mesh: configureLights uploads nothing for a node that is not one, as a
    // later test shows.
    velk::configureLights(&options, &mesh);
    expectNoGLError("configureLights");

    EXPECT_EQ(intOf(UNIFORM_NUM_LIGHTS), 2);
    expectLightAt(0, *point);
    expectLightAt(1, *spot);
    EXPECT_EQ(floatOf(at(0, "coneAngle")), 99.0f) << "a point light keeps its slot's cone unwritten";
    EXPECT_EQ(vec3Of(at(0, "coneDirection")), glm::vec3(9.0f, 8.0f, 7.0f));
    EXPECT_EQ(floatOf(at(1, "coneAngle")), 30.0f);
    EXPECT_EQ(vec3Of(at(1, "coneDirection")), glm::vec3(0.0f, -2.0f, 0.0f));
    EXPECT_FALSE(point->dirty);
    EXPECT_FALSE(spot->dirty);
}

TEST_F(LightUniformsGL, OnlyAMovedOrUnloadedLightIsWrittenAgainButTheCountAlways) {
    QuadMesh mesh;
    PointLight* light = place(new PointLight(glm::vec3(1.0f), 0.5f, 0.001f, -1.0f), glm::vec3(1.0f));
    velk::configureLights(&options, &mesh);

    // Changed without becoming dirty: the program keeps the old values.
    light->intensities = glm::vec3(0.5f, 0.25f, 0.125f);
    // The count is overwritten by hand, so reading 1 afterwards proves configureLights sends the
    // count on every call, even when no light is dirty.
    glUniform1i(program->numLightsLocation, 4);
    // The light has not moved, so this update leaves it clean and the new intensities stay unsent:
    // dirtiness, not a change of value, decides an upload.
    root.update(&step);
    velk::configureLights(&options, &mesh);
    EXPECT_EQ(intOf(UNIFORM_NUM_LIGHTS), 1);
    EXPECT_EQ(vec3Of(at(0, "intensities")), glm::vec3(1.0f));

    // Moved by any amount: the next draw sends the light whole.
    light->childTransform->parents.front()->translate(glm::vec3(0.0f, 0.0f, 1e-6f));
    root.update(&step);
    ASSERT_TRUE(light->dirty);
    velk::configureLights(&options, &mesh);
    expectLightAt(0, *light);
    EXPECT_FALSE(light->dirty);

    // Unloaded in place: sent again although it did not move.
    light->attenuation = 0.75f;
    // Unloading marks the light dirty without moving it, so the changed attenuation goes out on
    // the next call.
    light->unload();
    velk::configureLights(&options, &mesh);
    EXPECT_EQ(floatOf(at(0, "attenuation")), 0.75f);
    expectNoGLError("uploads");
}

// The light goes clean after the first program receives it, so the second program gets the count
// but no light data; its position reads zero because GL sets uniforms to zero at link.
TEST_F(LightUniformsGL, OnlyTheFirstProgramDrawnAfterAMoveReceivesTheLight) {
    QuadMesh mesh;
    PointLight* light = place(new PointLight(glm::vec3(1.0f), 0.5f, 0.001f, -1.0f), glm::vec3(2.0f));
    velk::configureLights(&options, &mesh);

    std::unique_ptr<Shader> second = makeProgram(LIT_FRAGMENT);
    glUseProgram(second->programId);
    options.shader = second.get();
    velk::configureLights(&options, &mesh);

    EXPECT_EQ(intOf(UNIFORM_NUM_LIGHTS, second->programId), 1);
    EXPECT_EQ(vec3Of(at(0, "position"), second->programId), glm::vec3(0.0f)) << "uniforms are per program";
    EXPECT_EQ(vec3Of(at(0, "position")), light->position);
    expectNoGLError("two programs");
}

TEST_F(LightUniformsGL, NothingIsWrittenForAnEmptyListANodeThatIsNoMeshOrAPassWithoutLights) {
    QuadMesh mesh;
    PointLight* light = place(new PointLight(glm::vec3(1.0f), 0.5f, 0.001f, -1.0f), glm::vec3(2.0f));
    // The list is emptied while the light in the scene stays dirty, so anything written below
    // could only come from the empty list.
    lights.clear();
    glUniform3f(location(at(0, "position")), 7.0f, 7.0f, 7.0f);
    // Hand-written marks: a count of 3 and a position of (7, 7, 7) survive only if configureLights
    // leaves them alone.
    glUniform1i(program->numLightsLocation, 3);

    velk::configureLights(&options, &mesh);  // empty list: the count only
    EXPECT_EQ(intOf(UNIFORM_NUM_LIGHTS), 0);
    EXPECT_EQ(vec3Of(at(0, "position")), glm::vec3(7.0f));

    lights.push_back(light);
    glUniform1i(program->numLightsLocation, 3);
    // The light itself is passed as the node; with the count still 3 afterwards, nothing was
    // written for it, not even the count.
    velk::configureLights(&options, light);  // a light is drawable but not a mesh
    options.lights = nullptr;
    velk::configureLights(&options, &mesh);
    // Neither a non-mesh node nor a pass without a lights list writes the count, unlike an empty
    // list, which writes 0.
    EXPECT_EQ(intOf(UNIFORM_NUM_LIGHTS), 3);
    EXPECT_EQ(vec3Of(at(0, "position")), glm::vec3(7.0f));
    // The light was never sent, so it stays dirty and will go out with the next call that uploads.
    EXPECT_TRUE(light->dirty);
    expectNoGLError("no uploads");
}

TEST_F(LightUniformsGL, AProgramWithoutTheLightBlockIgnoresTheUploadsSilently) {
    QuadMesh mesh;
    PointLight* light = place(new PointLight(glm::vec3(1.0f), 0.5f, 0.001f, -1.0f), glm::vec3(2.0f));
    std::unique_ptr<Shader> unlit = makeProgram(UNLIT_FRAGMENT);
    // -1 shows the program has no light block; glUniform* calls at location -1 are ignored by GL
    // without an error.
    ASSERT_EQ(unlit->numLightsLocation, -1);
    glUseProgram(unlit->programId);
    options.shader = unlit.get();
    Material material(8.0f, glm::vec3(1.0f), false);
    mesh.materials.push_back(&material);
    velk::configureLights(&options, &mesh);
    velk::configureMaterials(&options, &mesh);
    // Emptied before the mesh is destroyed, because the material lives in this test's stack frame.
    mesh.materials.clear();
    expectNoGLError("uploads to -1");
    // The light is cleared even though no location in this program took its values.
    EXPECT_FALSE(light->dirty);
}

TEST_F(LightUniformsGL, MaterialsAreAllWrittenOnEveryCall) {
    QuadMesh mesh;
    Material shiny(32.0f, glm::vec3(1.0f, 0.5f, 0.25f), false);
    Material dull(2.0f, glm::vec3(0.1f, 0.2f, 0.3f), false);
    // The count is written by hand, so reading 0 afterwards proves the count is sent for a mesh
    // without materials.
    glUniform1i(location(UNIFORM_NUM_MATERIALS), 4);
    velk::configureMaterials(&options, &mesh);
    EXPECT_EQ(intOf(UNIFORM_NUM_MATERIALS), 0) << "a mesh without materials";

    mesh.materials = {&shiny, &dull};
    velk::configureMaterials(&options, &mesh);
    dull.shininess = 3.0f;  // no dirty flag: the next call sends it
    velk::configureMaterials(&options, &mesh);
    EXPECT_EQ(intOf(UNIFORM_NUM_MATERIALS), 2);
    const Material* expected[] = {&shiny, &dull};
    for (int j = 0; j < 2; ++j) {
        const std::string element = "materials[" + std::to_string(j) + "].";
        EXPECT_EQ(floatOf(element + "shininess"), expected[j]->shininess) << j;
        EXPECT_EQ(vec3Of(element + "specularColor"), expected[j]->specularColor) << j;
    }
    mesh.materials.clear();  // not the mesh's to release
    expectNoGLError("materials");
}

// The arrays hold five entries: longer lists are cut, so the GLSL loops never read past them.
TEST_F(LightUniformsGL, ListsLongerThanTheArraysAreCutToTheirSize) {
    QuadMesh mesh;
    // Counting up to MAX_LIGHTS inclusive makes one light more than the array holds; light i sits
    // at (i, i, i) with intensities 0.1 i, so each slot shows which light it got.
    for (int i = 0; i <= MAX_LIGHTS; ++i) {
        place(new PointLight(glm::vec3(0.1f * i), 0.5f, 0.001f, -1.0f), glm::vec3(float(i)));
    }
    std::vector<std::unique_ptr<Material>> materials;
    // Likewise one material more than the array holds, owned by the vector rather than by the
    // mesh.
    for (int j = 0; j <= MAX_MATERIALS; ++j) {
        materials.push_back(std::make_unique<Material>(float(j), glm::vec3(0.0f), false));
        mesh.materials.push_back(materials.back().get());
    }
    velk::configureLights(&options, &mesh);
    velk::configureMaterials(&options, &mesh);
    EXPECT_EQ(intOf(UNIFORM_NUM_LIGHTS), MAX_LIGHTS);
    EXPECT_EQ(intOf(UNIFORM_NUM_MATERIALS), MAX_MATERIALS);
    for (int i = 0; i < MAX_LIGHTS; ++i) expectLightAt(i, *lights[i]);
    EXPECT_TRUE(lights[MAX_LIGHTS]->dirty) << "a light that was not sent stays dirty";
    mesh.materials.clear();
    expectNoGLError("long lists");

    // The cut is reported through the log.
    velk::test::FatalCatcher catcher;
    // With throwOnWarn set, the warning for the over-long list throws; it is turned off again so
    // later tests only log warnings.
    Log::throwOnWarn = true;
    EXPECT_THROW(velk::configureLights(&options, &mesh), velk::test::FatalError);
    Log::throwOnWarn = false;
}

// Draws the light's falloff at each fragment as red, with the vocabulary's own
// attenuation text, sending the lights on every draw as the lighting components do.
class FalloffShader : public Shader {
public:
    // The vertex stage hands its raw position on as fragWorldPosition, so a fragment's world
    // position is the mesh vertex position interpolated; the fragment stage declares
    // surfaceToLight, attenuation and i before pasting GLSL_LIGHT_ATTENUATION, which works on
    // light i, and shows the resulting attenuation as red.
    FalloffShader()
        : Shader("#version 150\n"
                 "in vec3 aVertexPosition;\n"
                 "out vec3 fragWorldPosition;\n"
                 "void main(){ fragWorldPosition = aVertexPosition; gl_Position = vec4(aVertexPosition, 1.0); }",
                 "#version 150\n" + GLSL_LIGHT_BLOCK +
                     "in vec3 fragWorldPosition;\n"
                     "out vec4 outColor;\n"
                     "void main(){\n"
                     "\tvec3 surfaceToLight;\n"
                     "\tfloat attenuation = 0.0;\n"
                     "\tint i = 0;\n" +
                     GLSL_LIGHT_ATTENUATION +
                     "\n\toutColor = vec4(attenuation, 0.0, 0.0, 1.0);\n"
                     "}",
                 false) {}
    // Called on each draw, so every draw passes the lights to configureLights, which sends those
    // that are dirty and the count.
    void clean(MatrixStack*, RenderOptions* renderOptions, NodeRenderable* node) override {
        velk::configureLights(renderOptions, node);
    }
};

TEST_F(LightUniformsGL, AMeshDrawnUnderAPointLightFallsOffByItsCutoff) {
    FalloffShader shader;
    shader.load();
    ASSERT_NE(shader.programId, 0u);
    options.shader = &shader;
    // The mesh from makeSquarePlaneMesh belongs to the test and is deleted at the end.
    QuadMesh* mesh = velk::makeSquarePlaneMesh(1.0f);
    mesh->configureDefaultVertexAttributes(&shader);
    // With 8 pixels spanning -1 to 1, pixel 4's centre lies at -1 + (2 * 4 + 1) / 8 = 0.125 on
    // each axis.
    velk::test::OffscreenTarget target(8, 8);
    MatrixStack stack;
    // Straight above the centre of pixel (4, 4), which lies at (0.125, 0.125, 0).
    PointLight* light = place(new PointLight(glm::vec3(1.0f), 0.5f, 1.0f, -1.0f), glm::vec3(0.0f));
    // The light's wrapper, moved below to set the light's height.
    Transform* wrapper = light->childTransform->parents.front();

    struct Case {
        float attenuation, cutoff, height, expected;
    };
    // The light sits at height h straight above the pixel centre, so d = h; for example
    // attenuation 1, cutoff 4, height 2 gives (1 * (1 - 2 / 4))^2 = 0.25, and attenuation 0.001 at
    // height 10 gives 1 / (1 + 0.001 * 100) = 1 / 1.1.
    const Case cases[] = {
        {1.0f, -1.0f, 1.0f, 0.5f},           // inverse square: 1 / (1 + a d^2)
        {0.001f, -1.0f, 10.0f, 1.0f / 1.1f},  // the splash scene's light
        {3.0f, 0.0f, 1.0f, 0.25f},           // a cutoff of 0 is inverse square too
        {1.0f, 4.0f, 2.0f, 0.25f},           // (a (1 - d / cutoff))^2
        {2.0f, 4.0f, 3.0f, 0.25f},
        {1.0f, 2.0f, 2.0f, 0.0f},            // dark at the cutoff
        {1.0f, 2.0f, 3.0f, 0.0f},            // and beyond it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("attenuation " + std::to_string(c.attenuation) + " cutoff " + std::to_string(c.cutoff) +
                     " height " + std::to_string(c.height));
        // With false the wrapper is placed at this height instead of moved by it; the expected
        // values only hold if d equals c.height.
        wrapper->translate(glm::vec3(0.125f, 0.125f, c.height), false);
        root.update(&step);
        light->attenuation = c.attenuation;
        light->cutoff = c.cutoff;
        // Changing attenuation or cutoff does not mark the light, so it is marked by hand for the
        // draw to send the new values.
        light->dirty = true;
        const velk::test::Bytes pixels = target.draw(mesh, &stack, &options);
        EXPECT_FALSE(light->dirty);
        // The expected fraction is scaled to a byte; one step either way allows for rounding in
        // the 8-bit target.
        EXPECT_NEAR(target.pixel(pixels, 4, 4)[0], c.expected * 255.0f, 1.0f);
    }
    delete mesh;
    expectNoGLError("falloff draws");
}

}  // namespace
