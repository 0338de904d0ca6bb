// A plane drawn by the interface background shader (projection, texture, tint, alpha)
// under an orthographic camera, read back from an off-screen buffer: placement, texture
// colour, tint, alpha and the discard threshold.
#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"
#include "engine/graphics/FrameBufferInterface.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/OrthographicCamera.h"
#include "engine/graphics/Plane.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponentAlpha.h"
#include "engine/graphics/shader/ShaderComponentMVP.h"
#include "engine/graphics/shader/ShaderComponentTexture.h"
#include "engine/graphics/shader/ShaderComponentTint.h"
#include "OffscreenTarget.h"
#include "support/GLContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using velk::test::GLTest;

namespace {

using Rgba = std::array<float, 4>;

// An off-screen frame buffer with one RGBA colour attachment of unsigned bytes, so read-back
// channels run from 0 to 255.
std::unique_ptr<FrameBufferInterface> colourBuffer(unsigned width, unsigned height) {
    return std::make_unique<FrameBufferInterface>(
        std::vector<FrameBufferChannel>{{0, GL_RGBA, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGBA, 0}}, width,
        height, false);
}

// An 8x8 sheet: the left four columns one colour, the right four another.
Texture* halvesTexture(const Rgba& left, const Rgba& right) {
    auto sheet = colourBuffer(8, 8);
    glBindFramebuffer(GL_FRAMEBUFFER, sheet->frameBufferId);
    // The scissor limits each glClear to columns 0–3 and then 4–7, so two clears paint the two
    // halves without drawing any geometry.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 4, 8);
    glClearColor(left[0], left[1], left[2], left[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(4, 0, 4, 8);
    glClearColor(right[0], right[1], right[2], right[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // Rebinds the default frame buffer so later drawing does not land in the sheet.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The Texture is made from the sheet while it still exists; the unique_ptr releases the frame
    // buffer when the function returns.
    return new Texture(sheet.get());
}

// Without a texture the probes expect white before tint and alpha. Source alpha at or below
// discardThreshold is expected to read back as CLEAR, so -1 discards nothing.
struct PlaneCase {
    const char* name;
    bool textured;
    Rgba tint;  // red, green, blue offsets; the last entry is unused
    float alpha;
    float discardThreshold;
};

class TexturedPlane : public GLTest, public ::testing::WithParamInterface<PlaneCase> {};

const Rgba LEFT = {0.2f, 0.4f, 0.6f, 1.0f};
// RIGHT's alpha of 0.4 is what separates the discard cases: a threshold of 0.5 drops the right
// half, while 0 keeps both halves.
const Rgba RIGHT = {0.8f, 0.2f, 0.0f, 0.4f};
// Expected outside the plane and wherever a fragment is discarded.
const Rgba CLEAR = {0.f, 0.f, 0.f, 0.f};

TEST_P(TexturedPlane, ReadsBackTheComponentsEffects) {
    const PlaneCase& c = GetParam();
    auto* shader = new ComponentShaderBase(true);
    // The expected colour below assumes the tint is added to RGB and the alpha scales the sampled
    // alpha.
    shader->components.push_back(new ShaderComponentMVP(shader));
    auto* texture = new ShaderComponentTexture(shader);
    texture->alphaDiscardThreshold = c.discardThreshold;
    shader->components.push_back(texture);
    shader->components.push_back(new ShaderComponentTint(shader, c.tint[0], c.tint[1], c.tint[2]));
    shader->components.push_back(new ShaderComponentAlpha(shader, c.alpha));
    // Compiled only after the whole component list is in place.
    shader->compileShader();

    // The interface's unit square, placed at (16, 16) and 32 wide in a 64-unit box.
    Plane plane({-0.5f, -0.5f, 0.f}, 1.f);
    // The probes assume the plane covers 16 to 48 on both axes. x = 20 and 44 fall on either side
    // of the seam at 32, and 8 and 56 lie outside.
    plane.childTransform->translate(16, 16, 0);
    plane.childTransform->scale(32, 32, 1);
    if (c.textured) plane.mesh->pushTexture2D(halvesTexture(LEFT, RIGHT));
    // Nearest magnification keeps each half one colour rather than a blend near the seam, and
    // clamping stops edge samples such as x = 17 from wrapping to the far side.
    plane.mesh->magFilter = GL_NEAREST;
    plane.mesh->wrapMode = GL_CLAMP_TO_EDGE;
    plane.setShader(shader);

    // A 64-unit box over the 64x64 target makes one unit one pixel, so the probes can be given in
    // units.
    OrthographicCamera camera(0, 64, 0, 64, -10, 10);
    const glm::mat4 projection = camera.getProjectionMatrix();
    const glm::mat4 view = camera.getViewMatrix();
    MatrixStack stack;
    // The stack is given addresses, so projection and view must outlive the draw.
    stack.setProjectionMatrix(&projection);
    stack.setViewMatrix(&view);
    RenderOptions options;

    velk::test::OffscreenTarget target(64, 64);
    // With blending off the written alpha is the fragment's own, which lets the alpha channel be
    // checked.
    glDisable(GL_BLEND);
    const velk::test::Bytes pixels = target.draw(&plane, &stack, &options);

    // Example: in TintedAndFaded LEFT becomes (0.4, 0.4, 0.7, 0.5); in NegativeTint RIGHT's green,
    // 0.2 − 0.3, clamps to 0.
    auto expected = [&](const Rgba& source) -> Rgba {
        if (source[3] <= c.discardThreshold) return CLEAR;
        Rgba out;
        for (int i = 0; i < 3; ++i) out[i] = std::fmin(1.f, std::fmax(0.f, source[i] + c.tint[i]));
        out[3] = source[3] * c.alpha;
        return out;
    };
    const Rgba white = {1.f, 1.f, 1.f, 1.f};
    struct Probe {
        int x, y;
        Rgba colour;
        const char* what;
    } probes[] = {
        {20, 24, expected(c.textured ? LEFT : white), "left half"},
        {44, 40, expected(c.textured ? RIGHT : white), "right half"},
        {17, 46, expected(c.textured ? LEFT : white), "inside the top left corner"},
        {8, 32, CLEAR, "left of the plane"},
        {56, 32, CLEAR, "right of the plane"},
        {32, 8, CLEAR, "below the plane"},
        {32, 56, CLEAR, "above the plane"},
    };
    for (const Probe& p : probes) {
        const velk::test::Bytes px = target.pixel(pixels, p.x, p.y);
        for (int i = 0; i < 4; ++i) {
            // A tolerance of 1.01 allows one step of byte rounding, for example 0.7 × 255 = 178.5.
            EXPECT_NEAR(px[i], p.colour[i] * 255.f, 1.01f) << p.what << " channel " << i;
        }
    }
    expectNoGLError("plane draw");
}

// The name lambda uses each case's name as the test suffix, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Components, TexturedPlane,
    ::testing::Values(PlaneCase{"TextureOnly", true, {0, 0, 0, 0}, 1.f, -1.f},
                      PlaneCase{"TintedAndFaded", true, {0.2f, 0.f, 0.1f, 0}, 0.5f, -1.f},
                      PlaneCase{"NegativeTint", true, {-0.1f, -0.3f, 0.f, 0}, 1.f, -1.f},
                      PlaneCase{"DiscardAtHalfAlpha", true, {0, 0, 0, 0}, 1.f, 0.5f},
                      PlaneCase{"DiscardAtZeroKeepsBoth", true, {0, 0, 0, 0}, 1.f, 0.f},
                      PlaneCase{"VertexColourWithoutTexture", false, {-0.5f, 0.f, 0.f, 0}, 0.25f, -1.f}),
    [](const ::testing::TestParamInfo<PlaneCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Each further texture of a mesh is mixed half and half into the result so far; texture
// i sits on unit i and sampler element i names that unit.
struct MixCase {
    const char* name;
    std::vector<Rgba> textures;
    Rgba expected;
};

class TextureMix : public GLTest, public ::testing::WithParamInterface<MixCase> {};

TEST_P(TextureMix, FurtherTexturesMixHalfAndHalf) {
    const MixCase& c = GetParam();
    // Only projection and texture components, so the pixel is the texture mix itself.
    auto* shader = new ComponentShaderBase(true);
    shader->components.push_back(new ShaderComponentMVP(shader));
    shader->components.push_back(new ShaderComponentTexture(shader));
    shader->compileShader();

    Plane plane({-0.5f, -0.5f, 0.f}, 1.f);
    // No projection or view is set on the stack; the doubled plane is expected to cover the centre
    // pixel (4, 4) of the 8x8 target.
    plane.childTransform->scale(2, 2, 1);
    // Both halves share one colour, giving a texture of a single colour.
    for (const Rgba& colour : c.textures) plane.mesh->pushTexture2D(halvesTexture(colour, colour));
    plane.setShader(shader);

    MatrixStack stack;
    RenderOptions options;
    velk::test::OffscreenTarget target(8, 8);
    glDisable(GL_BLEND);
    target.render(&plane, &stack, &options);
    // Read the bindings before the read-back binds anything of its own.
    const GLuint program = shader->programId;
    GLint count = -1;
    // numTextures must equal the number of textures pushed.
    glGetUniformiv(program, glGetUniformLocation(program, "numTextures"), &count);
    EXPECT_EQ(count, static_cast<GLint>(c.textures.size()));
    for (std::size_t i = 0; i < c.textures.size(); ++i) {
        const std::string element = "textureSampler[" + std::to_string(i) + "]";
        GLint unit = -1;
        glGetUniformiv(program, glGetUniformLocation(program, element.c_str()), &unit);
        EXPECT_EQ(unit, static_cast<GLint>(i)) << element;
        // Switches the active unit to read what is bound there, which must be the mesh's i-th
        // texture.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), plane.mesh->textures[i]->textureId) << "unit " << i;
    }
    // Restores unit 0 before the read-back.
    glActiveTexture(GL_TEXTURE0);
    const velk::test::Bytes px = target.pixel(target.readBack(), 4, 4);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(px[i], c.expected[i] * 255.f, 1.01f) << "channel " << i;

    expectNoGLError("texture mix");
}

const Rgba RED = {1.f, 0.f, 0.f, 1.f};
const Rgba GREEN = {0.f, 1.f, 0.f, 1.f};
// Three textures: RED and GREEN mix to (0.5, 0.5, 0, 1), then half BLUE gives (0.25, 0.25, 0.5,
// 0.8), since (1 + 0.6) / 2 = 0.8.
const Rgba BLUE = {0.f, 0.f, 1.f, 0.6f};

INSTANTIATE_TEST_SUITE_P(
    Textures, TextureMix,
    ::testing::Values(MixCase{"One", {RED}, RED},
                      MixCase{"Two", {RED, GREEN}, {0.5f, 0.5f, 0.f, 1.f}},
                      MixCase{"Three", {RED, GREEN, BLUE}, {0.25f, 0.25f, 0.5f, 0.8f}}),
    [](const ::testing::TestParamInfo<MixCase>& info) { return std::string(info.param.name); });

}  // namespace
