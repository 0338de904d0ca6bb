// Component shaders against a real GL context: the assembled texts of every
// component combination compile and link, and the two dirty levels reach the program.
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/GLSLVocabulary.h"
#include "engine/graphics/shader/ShaderComponent.h"
#include "engine/graphics/shader/ShaderComponentAlpha.h"
#include "engine/graphics/shader/ShaderComponentDepth.h"
#include "engine/graphics/shader/ShaderComponentDiffuse.h"
#include "engine/graphics/shader/ShaderComponentHsv.h"
#include "engine/graphics/shader/ShaderComponentMVP.h"
#include "engine/graphics/shader/ShaderComponentNormals.h"
#include "engine/graphics/shader/ShaderComponentPhong.h"
#include "engine/graphics/shader/ShaderComponentText.h"
#include "engine/graphics/shader/ComponentShaderText.h"
#include "engine/graphics/shader/ShaderComponentTexture.h"
#include "engine/graphics/shader/ShaderComponentTint.h"
#include "engine/core/MatrixStack.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "ShaderTestComponents.h"
#include "support/GLContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using velk::test::GLTest;

// A component with one float and one int uniform that the fragment colour uses, so
// both stay active in the linked program.
class LevelComponent : public ShaderComponent {
public:
    LevelComponent(ComponentShaderBase* shader, float level, int count)
        : ShaderComponent(shader), level(level), count(count) {}

    void load() override {
        if (!loaded) {
            levelLocation = glGetUniformLocation(shader->programId, "testLevel");
            countLocation = glGetUniformLocation(shader->programId, "testCount");
        }
        ShaderComponent::load();
    }
    std::string getVertexDeclarations() override { return ""; }
    std::string getFragmentDeclarations() override {
        return GLSL_DEFINE + "TEST_LEVEL" + GLSL_NEWLINE + "uniform float testLevel" + GLSL_LINE_END +
               "uniform int testCount" + GLSL_LINE_END;
    }
    std::string getVertexBody() override { return ""; }
    std::string getFragmentBody() override { return ""; }
    std::string getOutColorMod() override { return OUT_COLOR + ".r *= testLevel * float(testCount)" + GLSL_LINE_END; }
    void configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) override {
        glUniform1f(levelLocation, level);
        glUniform1i(countLocation, count);
    }

    float level;
    int count;
    GLint levelLocation = -1;
    GLint countLocation = -1;
};

// Each stage compiles, but the vertex stage writes "mismatch" as vec3 and the
// fragment stage reads it as vec4: the link fails.
class MismatchComponent : public ShaderComponent {
public:
    using ShaderComponent::ShaderComponent;
    std::string getVertexDeclarations() override { return "out vec3 mismatch;\n"; }
    std::string getFragmentDeclarations() override { return "in vec4 mismatch;\n"; }
    std::string getVertexBody() override { return "\tmismatch = aVertexNormals;\n"; }
    std::string getFragmentBody() override { return ""; }
    std::string getOutColorMod() override { return "outColor *= mismatch;\n"; }
    void configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) override {}
};

float uniformFloat(GLuint program, GLint location) {
    GLfloat value = -12345.f;
    glGetUniformfv(program, location, &value);
    return value;
}

int uniformInt(GLuint program, GLint location) {
    GLint value = -12345;
    glGetUniformiv(program, location, &value);
    return value;
}

// Every component combination that the engine builds; components added later join
// this table with the combinations of their builders, in the builders' order.
struct Combination {
    const char* name;
    std::function<void(ComponentShaderBase*)> append;
};

const std::vector<Combination>& combinations() {
    static const std::vector<Combination> table = {
        {"no components", [](ComponentShaderBase*) {}},
        // transform gizmo, physics debug drawer
        {"MVP, Texture",
         [](ComponentShaderBase* s) {
             s->components.push_back(new ShaderComponentMVP(s));
             s->components.push_back(new ShaderComponentTexture(s));
         }},
        // interface element background
        {"MVP, Texture, Tint, Alpha",
         [](ComponentShaderBase* s) {
             s->components.push_back(new ShaderComponentMVP(s));
             s->components.push_back(new ShaderComponentTexture(s));
             s->components.push_back(new ShaderComponentTint(s, 0.f, 0.f, 0.f));
             s->components.push_back(new ShaderComponentAlpha(s, 1.f));
         }},
        // interface root (cursor)
        {"Texture, MVP",
         [](ComponentShaderBase* s) {
             s->components.push_back(new ShaderComponentTexture(s));
             s->components.push_back(new ShaderComponentMVP(s));
         }},
        // the texture component's discard line
        {"MVP, Texture with discard threshold",
         [](ComponentShaderBase* s) {
             s->components.push_back(new ShaderComponentMVP(s));
             auto* texture = new ShaderComponentTexture(s);
             texture->alphaDiscardThreshold = 0.5f;
             s->components.push_back(texture);
         }},
        // the text shader
        {"Text, MVP",
         [](ComponentShaderBase* s) {
             s->components.push_back(new ShaderComponentText(s));
             s->components.push_back(new ShaderComponentMVP(s));
         }},
        // a texture mixed in before the text colouring: the declarations appear once
        {"MVP, Texture, Text",
         [](ComponentShaderBase* s) {
             s->components.push_back(new ShaderComponentMVP(s));
             s->components.push_back(new ShaderComponentTexture(s));
             s->components.push_back(new ShaderComponentText(s));
         }},
        // logo splash scenes
        {"MVP, Texture, Hsv",
         [](ComponentShaderBase* s) {
             s->components.push_back(new ShaderComponentMVP(s));
             s->components.push_back(new ShaderComponentTexture(s));
             s->components.push_back(new ShaderComponentHsv(s, 0.f, 1.f, 1.f));
         }},
        // the scene base's depth and normals passes
        {"MVP, Depth",
         [](ComponentShaderBase* s) {
             s->components.push_back(new ShaderComponentMVP(s));
             s->components.push_back(new ShaderComponentDepth(s));
         }},
        {"MVP, Normals",
         [](ComponentShaderBase* s) {
             s->components.push_back(new ShaderComponentMVP(s));
             s->components.push_back(new ShaderComponentNormals(s));
         }},
        // the maker splash scene's logo
        {"MVP, Texture, Diffuse, Hsv",
         [](ComponentShaderBase* s) {
             s->components.push_back(new ShaderComponentMVP(s));
             s->components.push_back(new ShaderComponentTexture(s));
             s->components.push_back(new ShaderComponentDiffuse(s));
             s->components.push_back(new ShaderComponentHsv(s, 0.f, 1.f, 1.f));
         }},
        {"MVP, Diffuse",
         [](ComponentShaderBase* s) {
             s->components.push_back(new ShaderComponentMVP(s));
             s->components.push_back(new ShaderComponentDiffuse(s));
         }},
        {"MVP, Texture, Phong",
         [](ComponentShaderBase* s) {
             s->components.push_back(new ShaderComponentMVP(s));
             s->components.push_back(new ShaderComponentTexture(s));
             s->components.push_back(new ShaderComponentPhong(s));
         }},
        // both lighting components share the guarded light block, in either order and
        // with the projection declared after them
        {"MVP, Diffuse, Phong",
         [](ComponentShaderBase* s) {
             s->components.push_back(new ShaderComponentMVP(s));
             s->components.push_back(new ShaderComponentDiffuse(s));
             s->components.push_back(new ShaderComponentPhong(s));
         }},
        {"Phong, Diffuse, MVP",
         [](ComponentShaderBase* s) {
             s->components.push_back(new ShaderComponentPhong(s));
             s->components.push_back(new ShaderComponentDiffuse(s));
             s->components.push_back(new ShaderComponentMVP(s));
         }},
    };
    return table;
}

class ComponentShaderGL : public GLTest {};

TEST_F(ComponentShaderGL, EveryCombinationCompilesAndLinksSilently) {
    for (const Combination& combination : combinations()) {
        SCOPED_TRACE(combination.name);
        ComponentShaderBase shader(false);
        combination.append(&shader);
        shader.compileShader();
        testing::internal::CaptureStdout();
        shader.load();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(shader.loaded);
        EXPECT_NE(shader.programId, 0u);
        EXPECT_TRUE(shader.isCompiled);
        // Every combination with the projection component writes gl_Position from the
        // position, so the attribute is active and has a location. Without it the position
        // only reaches fragVert, which no fragment stage reads: whether the linker keeps
        // it is the driver's choice, so nothing is asserted there.
        const bool projected =
            std::any_of(shader.components.begin(), shader.components.end(),
                        [](ShaderComponent* c) { return dynamic_cast<ShaderComponentMVP*>(c) != nullptr; });
        if (projected) {
            EXPECT_GE(shader.aVertexPositionLocation, 0);
        }
        expectNoGLError(combination.name);
        shader.unload();
    }
}

TEST_F(ComponentShaderGL, TaggedComponentsStillCompile) {
    // Comment-only contributions at all five places, in both orders.
    std::vector<std::string> events;
    ComponentShaderBase shader(false);
    shader.components.push_back(new velk::test::TaggedComponent(&shader, "A", &events));
    shader.components.push_back(new LevelComponent(&shader, 0.5f, 2));
    shader.components.push_back(new velk::test::TaggedComponent(&shader, "B", &events));
    shader.compileShader();
    testing::internal::CaptureStdout();
    shader.load();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(shader.programId, 0u);
    expectNoGLError("tagged");
}

// The background shader's uniforms after one clean, read back from the program.
TEST_F(ComponentShaderGL, BackgroundShaderUploadsReadBack) {
    ComponentShaderBase shader(false);
    auto* mvp = new ShaderComponentMVP(&shader);
    auto* texture = new ShaderComponentTexture(&shader);
    auto* tint = new ShaderComponentTint(&shader, 0.1f, 0.2f, 0.3f);
    auto* alpha = new ShaderComponentAlpha(&shader, 0.4f);
    shader.components = {mvp, texture, tint, alpha};
    shader.compileShader();
    shader.load();
    ASSERT_NE(shader.programId, 0u);
    // Only MVP is read by this text; the other three matrices are for the lighting
    // components and are inactive here (their uploads go to -1, which GL ignores).
    EXPECT_EQ(mvp->modelMatLocation, -1);
    EXPECT_EQ(mvp->viewMatLocation, -1);
    EXPECT_EQ(mvp->projectionMatLocation, -1);
    for (GLint location : {mvp->mvpLocation, texture->numTexturesLocation, texture->textureSamplerLocation,
                           tint->redLocation, tint->greenLocation, tint->blueLocation, alpha->alphaLocation}) {
        EXPECT_GE(location, 0);
    }

    MatrixStack stack;
    const glm::mat4 view = glm::translate(glm::mat4(1.f), glm::vec3(0.f, 0.f, -5.f));
    const glm::mat4 projection = glm::ortho(-2.f, 2.f, -1.f, 1.f, 0.1f, 10.f);
    stack.setViewMatrix(&view);
    stack.setProjectionMatrix(&projection);
    stack.applyMatrix(glm::scale(glm::mat4(1.f), glm::vec3(2.f, 3.f, 1.f)));
    glUseProgram(shader.programId);
    shader.clean(&stack, nullptr, nullptr);

    auto matrix = [&](GLint location) {
        glm::mat4 m(0.f);
        glGetUniformfv(shader.programId, location, glm::value_ptr(m));
        return m;
    };
    EXPECT_EQ(matrix(mvp->mvpLocation), projection * view * stack.currentModelMatrix);
    EXPECT_EQ(uniformInt(shader.programId, texture->numTexturesLocation), 0);  // not a mesh
    EXPECT_FLOAT_EQ(uniformFloat(shader.programId, tint->redLocation), 0.1f);
    EXPECT_FLOAT_EQ(uniformFloat(shader.programId, tint->greenLocation), 0.2f);
    EXPECT_FLOAT_EQ(uniformFloat(shader.programId, tint->blueLocation), 0.3f);
    EXPECT_FLOAT_EQ(uniformFloat(shader.programId, alpha->alphaLocation), 0.4f);
    // The texture component uploads every draw and leaves the shader dirty, so the
    // next draw re-sends the matrices of the next object.
    EXPECT_TRUE(shader.dirty);
    EXPECT_FALSE(mvp->dirty);

    stack.resetCurrentMatrix();
    shader.clean(&stack, nullptr, nullptr);
    EXPECT_EQ(matrix(mvp->mvpLocation), projection * view);
    expectNoGLError("background uploads");
}

// The HSV uniforms as uploaded: hue reduced into (.., 1] and stored back, the setters
// reaching the program at the next clean.
TEST_F(ComponentShaderGL, HsvUploadsReadBack) {
    ComponentShaderBase shader(false);
    auto* hsv = new ShaderComponentHsv(&shader, 2.5f, 0.75f, 0.5f);
    // The texture component makes the colour depend on the mesh, so that no uniform
    // folds away.
    shader.components = {new ShaderComponentMVP(&shader), new ShaderComponentTexture(&shader), hsv};
    shader.compileShader();
    shader.load();
    ASSERT_NE(shader.programId, 0u);
    EXPECT_EQ(hsv->hueLocation, glGetUniformLocation(shader.programId, "hue"));
    EXPECT_EQ(hsv->saturationLocation, glGetUniformLocation(shader.programId, "saturation"));
    EXPECT_EQ(hsv->valueLocation, glGetUniformLocation(shader.programId, "value"));
    for (GLint location : {hsv->hueLocation, hsv->saturationLocation, hsv->valueLocation}) EXPECT_GE(location, 0);

    MatrixStack stack;
    glUseProgram(shader.programId);
    shader.clean(&stack, nullptr, nullptr);
    EXPECT_FLOAT_EQ(uniformFloat(shader.programId, hsv->hueLocation), 0.5f);
    EXPECT_FLOAT_EQ(hsv->hue, 0.5f);
    EXPECT_FLOAT_EQ(uniformFloat(shader.programId, hsv->saturationLocation), 0.75f);
    EXPECT_FLOAT_EQ(uniformFloat(shader.programId, hsv->valueLocation), 0.5f);

    // Exactly 1 and anything below stay as they are.
    for (float hue : {1.0f, -1.75f, 0.0f}) {
        hsv->hue = hue;
        hsv->makeDirty();
        shader.clean(&stack, nullptr, nullptr);
        EXPECT_EQ(uniformFloat(shader.programId, hsv->hueLocation), hue);
        EXPECT_EQ(hsv->hue, hue);
    }

    // Too large for subtracting 1 to change it: still whole turns off; not finite: no shift.
    for (auto [hue, uploaded] : {std::pair{1.0e9f, 1.0f}, std::pair{4194304.5f, 0.5f},
                                 std::pair{HUGE_VALF, 0.0f}, std::pair{std::nanf(""), 0.0f}}) {
        hsv->hue = hue;
        hsv->makeDirty();
        shader.clean(&stack, nullptr, nullptr);
        EXPECT_EQ(uniformFloat(shader.programId, hsv->hueLocation), uploaded) << hue;
        EXPECT_EQ(hsv->hue, uploaded) << hue;
    }

    hsv->setSaturation(0.125f);
    hsv->setValue(0.25f);
    shader.clean(&stack, nullptr, nullptr);
    EXPECT_FLOAT_EQ(uniformFloat(shader.programId, hsv->saturationLocation), 0.125f);
    EXPECT_FLOAT_EQ(uniformFloat(shader.programId, hsv->valueLocation), 0.25f);
    expectNoGLError("hsv uploads");
}

TEST_F(ComponentShaderGL, FailedLinkLeavesNoProgramAndNoGLError) {
    ComponentShaderBase shader(false);
    auto* mvp = new ShaderComponentMVP(&shader);
    auto* tint = new ShaderComponentTint(&shader, 0.f, 0.f, 0.f);
    shader.components = {mvp, new MismatchComponent(&shader), tint};
    shader.compileShader();
    testing::internal::CaptureStdout();
    shader.load();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("mismatch"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("could not be compiled"), std::string::npos) << printed;
    EXPECT_TRUE(shader.loaded);
    EXPECT_EQ(shader.programId, 0u);
    EXPECT_TRUE(mvp->loaded);
    EXPECT_EQ(mvp->mvpLocation, -1);
    EXPECT_EQ(tint->redLocation, -1);
    expectNoGLError("failed link");  // components did not ask GL about program 0

    testing::internal::CaptureStdout();
    shader.unload();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "not actually a shader?\n\n");
    EXPECT_FALSE(mvp->loaded);
    EXPECT_TRUE(mvp->dirty);
    expectNoGLError("unload");
}

TEST_F(ComponentShaderGL, TextShaderIsBuiltLoadedAndUploadsEveryDraw) {
    auto* shader = new ComponentShaderText();
    ASSERT_EQ(shader->components.size(), 2u);
    EXPECT_EQ(shader->components[0], shader->textComponent);
    auto* mvp = dynamic_cast<ShaderComponentMVP*>(shader->components[1]);
    ASSERT_NE(mvp, nullptr);
    EXPECT_TRUE(shader->autoRelease);
    EXPECT_TRUE(shader->loaded);
    EXPECT_TRUE(shader->isCompiled);
    ASSERT_NE(shader->programId, 0u);
    ShaderComponentText* text = shader->textComponent;
    EXPECT_TRUE(text->loaded);
    EXPECT_TRUE(mvp->loaded);
    for (GLint location : {text->numTexturesLocation, text->textColorLocation, text->textureSamplerLocation,
                           mvp->mvpLocation}) {
        EXPECT_GE(location, 0);
    }

    auto matrix = [&](GLint location) {
        glm::mat4 m(0.f);
        glGetUniformfv(shader->programId, location, glm::value_ptr(m));
        return m;
    };
    auto colour = [&] {
        glm::vec3 c(-1.f);
        glGetUniformfv(shader->programId, text->textColorLocation, glm::value_ptr(c));
        return c;
    };
    MatrixStack stack;
    stack.applyMatrix(glm::scale(glm::mat4(1.f), glm::vec3(2.f, 3.f, 1.f)));
    glUseProgram(shader->programId);
    shader->clean(&stack, nullptr, nullptr);
    EXPECT_EQ(colour(), glm::vec3(0.f));
    EXPECT_EQ(uniformInt(shader->programId, text->numTexturesLocation), 0);  // not a mesh
    EXPECT_FALSE(shader->dirty);

    // The next glyph's matrices arrive although nothing raised the shader's flag.
    stack.resetCurrentMatrix();
    stack.applyMatrix(glm::translate(glm::mat4(1.f), glm::vec3(4.f, 0.f, 0.f)));
    shader->clean(&stack, nullptr, nullptr);
    EXPECT_EQ(matrix(mvp->mvpLocation), stack.currentModelMatrix);

    text->setColor(0.25f, 0.5f, 0.75f);
    EXPECT_TRUE(shader->dirty);
    shader->clean(&stack, nullptr, nullptr);
    EXPECT_EQ(colour(), glm::vec3(0.25f, 0.5f, 0.75f));

    // The colour survives unload and load.
    glUseProgram(0);
    shader->unload();
    shader->load();
    ASSERT_NE(shader->programId, 0u);
    glUseProgram(shader->programId);
    shader->clean(&stack, nullptr, nullptr);
    EXPECT_EQ(colour(), glm::vec3(0.25f, 0.5f, 0.75f));
    glUseProgram(0);
    expectNoGLError("text shader");
    shader->release();
}

class ComponentShaderProgram : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        shader = new ComponentShaderBase(true);
        level = new LevelComponent(shader, 0.25f, 3);
        shader->components.push_back(level);
        shader->compileShader();
        shader->load();
        ASSERT_NE(shader->programId, 0u);
    }
    void TearDown() override {
        shader->release();
        GLTest::TearDown();
    }
    void draw() {
        glUseProgram(shader->programId);
        shader->clean(nullptr, nullptr, nullptr);
    }
    ComponentShaderBase* shader = nullptr;
    LevelComponent* level = nullptr;
};

TEST_F(ComponentShaderProgram, UniformsReadBackAfterClean) {
    ASSERT_GE(level->levelLocation, 0);
    ASSERT_GE(level->countLocation, 0);
    draw();
    EXPECT_FLOAT_EQ(uniformFloat(shader->programId, level->levelLocation), 0.25f);
    EXPECT_EQ(uniformInt(shader->programId, level->countLocation), 3);

    // A value written without makeDirty does not reach the program...
    level->level = 0.5f;
    draw();
    EXPECT_FLOAT_EQ(uniformFloat(shader->programId, level->levelLocation), 0.25f);
    // ...makeDirty sends it at the next clean.
    level->makeDirty();
    draw();
    EXPECT_FLOAT_EQ(uniformFloat(shader->programId, level->levelLocation), 0.5f);

    // The component level alone is enough for that component.
    level->count = 7;
    level->dirty = true;
    EXPECT_FALSE(shader->dirty);
    draw();
    EXPECT_EQ(uniformInt(shader->programId, level->countLocation), 7);
    expectNoGLError("uniforms");
}

TEST_F(ComponentShaderProgram, UnloadAndReloadBuildOneNewProgram) {
    const GLuint first = shader->programId;
    draw();
    EXPECT_FALSE(shader->dirty);
    EXPECT_FALSE(level->dirty);

    shader->load();  // loaded: same program; the texts are assembled again
    EXPECT_EQ(shader->programId, first);
    EXPECT_TRUE(shader->isCompiled);
    EXPECT_TRUE(shader->dirty);
    draw();

    shader->unload();
    glUseProgram(0);  // a deleted program lives on while it is current
    EXPECT_FALSE(glIsProgram(first));
    EXPECT_EQ(shader->programId, 0u);
    EXPECT_FALSE(shader->isCompiled);
    EXPECT_TRUE(shader->dirty);
    EXPECT_FALSE(level->loaded);
    EXPECT_TRUE(level->dirty);

    level->level = 0.75f;
    shader->load();
    ASSERT_NE(shader->programId, 0u);
    EXPECT_TRUE(glIsProgram(shader->programId));
    EXPECT_TRUE(shader->isCompiled);
    EXPECT_TRUE(level->loaded);
    EXPECT_EQ(level->levelLocation, glGetUniformLocation(shader->programId, "testLevel"));
    draw();
    EXPECT_FLOAT_EQ(uniformFloat(shader->programId, level->levelLocation), 0.75f);
    expectNoGLError("reload");
}

}  // namespace
