// The lighting components drawn into an off-screen target and compared, pixel by
// pixel, with the closed form of their lighting; and a lighting component without the
// projection component, which leaves no program and draws nothing.
#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"
#include "engine/core/Step.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PlaneMesh.h"
#include "engine/graphics/PointLight.h"
#include "engine/graphics/QuadMesh.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponentDiffuse.h"
#include "engine/graphics/shader/ShaderComponentMVP.h"
#include "engine/graphics/shader/ShaderComponentPhong.h"
#include "engine/graphics/shader/ShaderComponentTexture.h"

#include "OffscreenTarget.h"
#include "ShaderTestComponents.h"
#include "support/GLContext.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using velk::test::Bytes;
using velk::test::GLTest;
using velk::test::OffscreenTarget;

// Which lighting components a shader gets; Both gives diffuse and Phong together.
enum class Lighting { Diffuse, Phong, Both };

// With a 4 x 4 target the pixel centres fall at -0.75, -0.25, 0.25 and 0.75 on each axis.
constexpr unsigned SIZE = 4;
// The camera sits on the +z axis looking at the quad, which faces it.
const glm::vec3 CAMERA(0.0f, 0.0f, 2.0f);
const glm::vec3 NORMAL(0.0f, 0.0f, 1.0f);
// Alpha 0.5 shows whether the texture component passes the vertex alpha through; the untextured
// shaders are expected to write 1.
const glm::vec4 SURFACE(0.8f, 0.6f, 0.4f, 0.5f);

struct LightSpec {
    int type;
    glm::vec3 position;  // the direction towards the light for DIRECTIONAL
    glm::vec3 intensities;
    float ambientCoefficient;
    float attenuation;
};

struct MaterialSpec {
    float shininess;
    glm::vec3 specularColor;
};

// Applied to each light's term before the terms are added, so two lights give the sum of corrected
// terms, not the corrected sum.
glm::vec3 gammaCorrected(const glm::vec3& linear) { return glm::pow(linear, glm::vec3(1.0f / 2.2f)); }

// The lit colour at world position f: one gamma-corrected term per light (diffuse) or
// per light and material (Phong); cutoffs are not used here (inverse-square falloff).
// A zero normal faces no light: ambient only.
glm::vec3 closedForm(bool phong, const std::vector<LightSpec>& lights, const std::vector<MaterialSpec>& materials,
                     const glm::vec3& f, const glm::vec3& normal) {
    // Takes the surface's red, green and blue; its alpha plays no part in the lighting.
    const glm::vec3 c(SURFACE);
    glm::vec3 sum(0.0f);
    for (const LightSpec& light : lights) {
        glm::vec3 toLight;
        float attenuation;
        if (light.type == DIRECTIONAL) {
            toLight = glm::normalize(light.position);
            // For a directional light the attenuation field is the factor itself: 0 leaves ambient
            // only, as one diffuse case checks.
            attenuation = light.attenuation;
        } else {
            toLight = glm::normalize(light.position - f);
            const float d = glm::length(light.position - f);
            // For example SPLASH over the pixel centre (0.75, -0.75, 0) has d^2 = 0.0625 + 0.0625
            // + 4 = 4.125, so the factor is 1 / (1 + 0.001 * 4.125), close to 0.996.
            attenuation = 1.0f / (1.0f + light.attenuation * d * d);
        }
        const glm::vec3 ambient = light.ambientCoefficient * c * light.intensities;
        const float lambert = std::max(0.0f, glm::dot(normal, toLight));
        const glm::vec3 diffuse = lambert * c * light.intensities;
        if (!phong) {
            sum += gammaCorrected(ambient + attenuation * diffuse);
            continue;
        }
        for (const MaterialSpec& material : materials) {
            float highlight = 0.0f;
            // A surface turned away from the light, or with a zero normal, gets no highlight at
            // all.
            if (lambert > 0.0f) {
                const glm::vec3 reflected = glm::reflect(-toLight, normal);
                highlight = std::pow(std::max(0.0f, glm::dot(reflected, glm::normalize(CAMERA - f))),
                                     material.shininess);
            }
            // The highlight is clamped per channel before attenuation scales it.
            const glm::vec3 specular =
                glm::clamp(highlight * material.specularColor * light.intensities, 0.0f, 1.0f);
            // Each material adds the whole term, ambient and diffuse included, so two materials
            // count every light twice and no materials leave black.
            sum += gammaCorrected(ambient + attenuation * (diffuse + specular));
        }
    }
    return sum;
}

class LightingDraw : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        target = std::make_unique<OffscreenTarget>(SIZE, SIZE);
        glDisable(GL_BLEND);  // the written alpha is read back as it is
        // The mesh's vertex colours are set to SURFACE, which every lighting term multiplies.
        mesh = velk::makeSquarePlaneMesh(1.0f);  // fills the target, normal +z
        for (Vertex& v : mesh->vertices) {
            v.red = SURFACE.r;
            v.green = SURFACE.g;
            v.blue = SURFACE.b;
            v.alpha = SURFACE.a;
        }
        // Moves the world by -CAMERA, so the camera looks down -z at the quad two units away; the
        // orthographic box of -1 to 1 makes the quad fill the target, and the 0.1 to 10 depth
        // range contains it.
        view = glm::translate(glm::mat4(1.0f), -CAMERA);
        projection = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
        // The stack is given the addresses of view and projection, so those members must outlive
        // every draw.
        stack.setViewMatrix(&view);
        stack.setProjectionMatrix(&projection);
    }
    void TearDown() override {
        mesh->materials.clear();  // the test's, not the mesh's to release
        delete mesh;
        target.reset();
        GLTest::TearDown();
    }

    // The shader of a lit logo: projection, texture (none bound: the vertex colour,
    // multiplied into the output with its alpha), then the lighting. Without the
    // texture component nothing raises the shader's flag after the first draw.
    std::unique_ptr<ComponentShaderBase> loadShader(Lighting lighting, bool textured = true) {
        auto shader = std::make_unique<ComponentShaderBase>(false);
        shader->components.push_back(new ShaderComponentMVP(shader.get()));
        if (textured) shader->components.push_back(new ShaderComponentTexture(shader.get()));
        if (lighting != Lighting::Phong) shader->components.push_back(new ShaderComponentDiffuse(shader.get()));
        if (lighting != Lighting::Diffuse) shader->components.push_back(new ShaderComponentPhong(shader.get()));
        shader->compileShader();
        shader->load();
        EXPECT_NE(shader->programId, 0u);
        mesh->configureDefaultVertexAttributes(shader.get());
        return shader;
    }

    // New lights in the scene under root, at their world positions.
    static std::vector<Light*> placeLights(Transform& root, const std::vector<LightSpec>& specs) {
        std::vector<Light*> lights;
        for (const LightSpec& spec : specs) {
            // Every spec becomes a PointLight whose type is then overwritten, so a DIRECTIONAL
            // spec is placed at its direction; the cutoff -1 keeps the inverse-square falloff the
            // closed form uses.
            auto* light = new PointLight(spec.intensities, spec.ambientCoefficient, spec.attenuation, -1.0f);
            light->type = spec.type;
            root.addChild(light)->translate(spec.position.x, spec.position.y, spec.position.z);
            lights.push_back(light);
        }
        Step step;
        // One update gives every light its world position and leaves it dirty, so the first draw
        // sends them all.
        root.update(&step);
        return lights;
    }

    // Every pixel against the closed form at its centre (row 0 is the bottom one).
    void expectPixels(const Bytes& pixels, bool phong, bool textured, const std::vector<LightSpec>& lights,
                      const std::vector<MaterialSpec>& materials, const glm::vec3& normal = NORMAL) const {
        for (unsigned y = 0; y < SIZE; ++y) {
            for (unsigned x = 0; x < SIZE; ++x) {
                // The centre of pixel x lies at -1 + (2x + 1) / SIZE, for example -0.75 for x = 0,
                // with z = 0 on the quad.
                const glm::vec3 f(-1.0f + (2.0f * x + 1.0f) / SIZE, -1.0f + (2.0f * y + 1.0f) / SIZE, 0.0f);
                glm::vec3 rgb = closedForm(phong, lights, materials, f, normal);
                // The texture component multiplies the surface colour in once more.
                if (textured) rgb *= glm::vec3(SURFACE);
                rgb = glm::clamp(rgb, 0.0f, 1.0f);
                const float expected[4] = {rgb.r, rgb.g, rgb.b, textured ? SURFACE.a : 1.0f};
                const Bytes actual = target->pixel(pixels, x, y);
                for (int i = 0; i < 4; ++i) {
                    // One step either way allows for rounding into the 8-bit target.
                    EXPECT_NEAR(actual[i], expected[i] * 255.0f, 1.0f) << "pixel " << x << "," << y << " channel " << i;
                }
            }
        }
    }

    // Draws the quad under fresh lights and materials, twice (the second draw finds
    // every light clean), and compares every pixel with the closed form.
    void expectClosedForm(const char* name, Lighting lighting, const std::vector<LightSpec>& lightSpecs,
                          const std::vector<MaterialSpec>& materialSpecs) {
        SCOPED_TRACE(name);
        std::unique_ptr<ComponentShaderBase> shader = loadShader(lighting);
        Transform root;  // owns the lights
        std::vector<Light*> lights = placeLights(root, lightSpecs);
        std::vector<std::unique_ptr<Material>> materials;
        for (const MaterialSpec& spec : materialSpecs) {
            materials.push_back(std::make_unique<Material>(spec.shininess, spec.specularColor, false));
            mesh->materials.push_back(materials.back().get());
        }
        RenderOptions options;
        options.shader = shader.get();
        options.lights = &lights;
        // The second draw finds every light clean, so its pixels prove the program kept the values
        // sent by the first.
        for (int draw = 0; draw < 2; ++draw) {
            SCOPED_TRACE("draw " + std::to_string(draw));
            expectPixels(target->draw(mesh, &stack, &options), lighting != Lighting::Diffuse, true, lightSpecs,
                         materialSpecs);
            for (Light* light : lights) EXPECT_FALSE(light->dirty);
        }
        mesh->materials.clear();
        expectNoGLError(name);
    }

    std::unique_ptr<OffscreenTarget> target;
    QuadMesh* mesh = nullptr;
    MatrixStack stack;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
};

const glm::vec3 WHITE(1.0f);
// Facing the normal head on: Lambert 1; for red, ambient 0.2 * 0.8 plus 0.5 * 0.8 gives 0.56,
// corrected about 0.768, times 0.8 for the texture about 157 of 255.
const LightSpec FACING{DIRECTIONAL, {0.0f, 0.0f, 1.0f}, WHITE, 0.2f, 0.5f};
// The direction (0, 1, 1) normalises to a Lambert factor of 1 / sqrt(2), about 0.707.
const LightSpec OBLIQUE{DIRECTIONAL, {0.0f, 1.0f, 1.0f}, {1.0f, 0.5f, 0.25f}, 0.1f, 1.0f};
// Pointing away from the face, so Lambert is 0 and only ambient 0.3 * 0.8 remains in red.
const LightSpec BEHIND{DIRECTIONAL, {0.0f, 0.0f, -1.0f}, WHITE, 0.3f, 1.0f};
// The maker splash scene's light, off to one side.
const LightSpec SPLASH{POINT, {0.5f, -0.5f, 2.0f}, WHITE, 0.5f, 0.001f};
const LightSpec NEAR_POINT{POINT, {-0.5f, 0.25f, 0.5f}, {0.5f, 0.75f, 1.0f}, 0.05f, 2.0f};

TEST_F(LightingDraw, DiffuseMatchesItsClosedForm) {
    struct Case {
        const char* name;
        std::vector<LightSpec> lights;
    };
    const Case cases[] = {
        {"no lights: black, alpha kept", {}},
        {"a light facing the surface: ambient plus Lambert", {FACING}},
        {"an oblique coloured light", {OBLIQUE}},
        {"a light behind the surface: ambient only", {BEHIND}},
        {"directional with attenuation 0: ambient only", {{DIRECTIONAL, {0.0f, 0.0f, 1.0f}, WHITE, 0.25f, 0.0f}}},
        {"point lights fall off with distance", {SPLASH, NEAR_POINT}},
        {"two lights add their corrected terms", {FACING, OBLIQUE}},
    };
    // The diffuse shader is drawn without materials; the closed form ignores them when phong is
    // false.
    for (const Case& c : cases) expectClosedForm(c.name, Lighting::Diffuse, c.lights, {});
}

TEST_F(LightingDraw, PhongMatchesItsClosedFormAlsoWithTheDiffuseComponent) {
    const MaterialSpec shiny{8.0f, {1.0f, 1.0f, 1.0f}};
    const MaterialSpec dull{2.0f, {0.2f, 0.4f, 0.1f}};
    struct Case {
        const char* name;
        std::vector<LightSpec> lights;
        std::vector<MaterialSpec> materials;
    };
    const Case cases[] = {
        {"no materials: black whatever the lights", {FACING, SPLASH}, {}},
        {"no lights: black", {}, {shiny}},
        {"a light facing the surface: ambient, Lambert and highlight", {FACING}, {shiny}},
        {"an oblique coloured light", {OBLIQUE}, {dull}},
        {"a light behind the surface: no highlight, ambient only", {BEHIND}, {shiny}},
        {"two materials add each light twice", {FACING, NEAR_POINT}, {shiny, dull}},
        {"point lights", {SPLASH, NEAR_POINT}, {shiny}},
    };
    // Each Phong case runs twice, once with the Phong component alone and once after the diffuse
    // component.
    for (Lighting lighting : {Lighting::Phong, Lighting::Both}) {
        SCOPED_TRACE(lighting == Lighting::Phong ? "Phong" : "Diffuse and Phong");
        for (const Case& c : cases) expectClosedForm(c.name, lighting, c.lights, c.materials);
    }
}

TEST_F(LightingDraw, LightsAndMaterialsReachTheProgramOnEveryDraw) {
    // Without the texture component nothing marks the shader or the component dirty
    // after the first draw: the lights and the materials still reach the program.
    const MaterialSpec shiny{8.0f, {1.0f, 1.0f, 1.0f}};
    for (Lighting lighting : {Lighting::Diffuse, Lighting::Phong}) {
        const bool phong = lighting == Lighting::Phong;
        SCOPED_TRACE(phong ? "Phong" : "Diffuse");
        std::unique_ptr<ComponentShaderBase> shader = loadShader(lighting, false);
        Transform root;
        std::vector<Light*> lights = placeLights(root, {FACING});
        RenderOptions options;
        options.shader = shader.get();
        options.lights = &lights;
        expectPixels(target->draw(mesh, &stack, &options), phong, false, {FACING}, {});
        // After the first draw the shader is clean, so the later draws test uploads that happen
        // without any dirty flag on the shader.
        EXPECT_FALSE(shader->dirty);
        Material material(shiny.shininess, shiny.specularColor, false);
        mesh->materials.push_back(&material);
        expectPixels(target->draw(mesh, &stack, &options), phong, false, {FACING}, {shiny});
        // A light added after the first draws is placed dirty and appended, and must reach the
        // program on the next draw.
        lights.push_back(placeLights(root, {OBLIQUE}).front());
        expectPixels(target->draw(mesh, &stack, &options), phong, false, {FACING, OBLIQUE}, {shiny});
        mesh->materials.clear();
        expectNoGLError("uploads every draw");
    }
}

TEST_F(LightingDraw, AModelWithoutNormalsGetsAmbientOnly) {
    // As an OBJ model without "vn" lines loads: every normal (0, 0, 0).
    for (Vertex& v : mesh->vertices) v.nx = v.ny = v.nz = 0.0f;
    const MaterialSpec shiny{8.0f, {1.0f, 1.0f, 1.0f}};
    for (Lighting lighting : {Lighting::Diffuse, Lighting::Phong}) {
        const bool phong = lighting == Lighting::Phong;
        SCOPED_TRACE(phong ? "Phong" : "Diffuse");
        std::unique_ptr<ComponentShaderBase> shader = loadShader(lighting);
        Transform root;
        std::vector<Light*> lights = placeLights(root, {FACING, SPLASH});
        Material material(shiny.shininess, shiny.specularColor, false);
        mesh->materials.push_back(&material);
        RenderOptions options;
        options.shader = shader.get();
        options.lights = &lights;
        // The zero normal is handed to the closed form so that it, too, gives ambient only.
        expectPixels(target->draw(mesh, &stack, &options), phong, true, {FACING, SPLASH}, {shiny}, glm::vec3(0.0f));
        mesh->materials.clear();
        expectNoGLError("zero normals");
    }
}

TEST_F(LightingDraw, WithoutTheProjectionThereIsNoProgramAndNothingIsDrawn) {
    for (Lighting lighting : {Lighting::Diffuse, Lighting::Phong}) {
        SCOPED_TRACE(lighting == Lighting::Diffuse ? "Diffuse" : "Phong");
        ComponentShaderBase shader(false);
        shader.components.push_back(new ShaderComponentTexture(&shader));
        if (lighting == Lighting::Diffuse) {
            shader.components.push_back(new ShaderComponentDiffuse(&shader));
        } else {
            shader.components.push_back(new ShaderComponentPhong(&shader));
        }
        // The vertex stage alone compiles and would place the quad over the whole target.
        shader.components.push_back(new velk::test::ClipW(&shader, 1.0f));
        shader.compileShader();
        testing::internal::CaptureStdout();
        shader.load();
        const std::string printed = testing::internal::GetCapturedStdout();
        // rfind with start 0 returning 0 checks that the printed text begins with this prefix.
        EXPECT_EQ(printed.rfind("\tERROR: Shader could not be compiled.\n\n#version 150\nin vec3 fragVert;", 0), 0u)
            << printed;
        // The compile error is expected to name modelMat, which the lighting text uses and only
        // the projection component provides.
        EXPECT_NE(printed.find("modelMat"), std::string::npos) << printed;
        EXPECT_TRUE(shader.loaded);
        EXPECT_EQ(shader.programId, 0u);
        EXPECT_EQ(shader.aVertexPositionLocation, -1);

        mesh->configureDefaultVertexAttributes(&shader);
        Transform root;
        auto* light = new PointLight(WHITE, 0.5f, 0.001f, -1.0f);
        root.addChild(light)->translate(0.0f, 0.0f, 1.0f);
        std::vector<Light*> lights = {light};
        RenderOptions options;
        options.shader = &shader;
        options.lights = &lights;
        // No program means nothing is drawn: every pixel keeps the clear value of zero.
        EXPECT_EQ(target->draw(mesh, &stack, &options), OffscreenTarget::filled({0, 0, 0, 0}, SIZE * SIZE));
        EXPECT_EQ(options.currentProgram, 0u);
        // No program took the light, so it stays dirty for a later draw.
        EXPECT_TRUE(light->dirty);  // nothing was uploaded
        expectNoGLError("no program");
        testing::internal::CaptureStdout();
        // Unloading a shader whose program id is 0 prints the message checked next.
        shader.unload();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "not actually a shader?\n\n");
    }
}

}  // namespace
