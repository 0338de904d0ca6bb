// Glyph coverage drawn through the text shader into an off-screen buffer and read
// back: the text colour with the coverage as alpha, alone and after a texture mix.
#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"
#include "engine/graphics/GlyphTexture.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/Plane.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ComponentShaderText.h"
#include "engine/graphics/shader/ShaderComponentMVP.h"
#include "engine/graphics/shader/ShaderComponentText.h"
#include "engine/graphics/shader/ShaderComponentTexture.h"
#include "OffscreenTarget.h"
#include "support/GLContext.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using velk::test::GLTest;
using Rgba = std::array<int, 4>;

// A 4x4 glyph of even coverage, so filtering cannot change the sampled value.
std::unique_ptr<GlyphTexture> evenGlyph(unsigned char coverage) {
    std::vector<unsigned char> pixels(16, coverage);
    FT_Bitmap bitmap{};
    bitmap.rows = 4;
    bitmap.width = 4;
    bitmap.pitch = 4;
    bitmap.buffer = pixels.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    return std::make_unique<GlyphTexture>(bitmap, "coverage");  // copies the pixels
}

struct GlyphCase {
    const char* name;
    bool textureFirst;  // a texture component before the text component
    bool setColour;
    std::array<float, 3> colour;
    unsigned char coverage;
    Rgba expected;
};

class TextShaderPixels : public GLTest, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(TextShaderPixels, GlyphReadsBackInTheTextColour) {
    const GlyphCase& c = GetParam();
    ShaderComponentText* text = nullptr;
    ComponentShaderBase* shader = nullptr;
    if (c.textureFirst) {
        shader = new ComponentShaderBase(true);
        shader->components.push_back(new ShaderComponentMVP(shader));
        shader->components.push_back(new ShaderComponentTexture(shader));
        text = new ShaderComponentText(shader);
        shader->components.push_back(text);
        shader->compileShader();
    } else {
        auto* textShader = new ComponentShaderText();
        text = textShader->textComponent;
        shader = textShader;
    }
    if (c.setColour) text->setColor(c.colour[0], c.colour[1], c.colour[2]);

    // The glyph belongs to its font, not to the mesh: it outlives the plane.
    std::unique_ptr<GlyphTexture> glyph = evenGlyph(c.coverage);
    glyph->load();  // as its font does
    {
        Plane plane({-0.5f, -0.5f, 0.f}, 1.f);
        plane.childTransform->scale(2, 2, 1);
        plane.mesh->pushTexture2D(glyph.get());
        plane.setShader(shader);

        MatrixStack stack;
        RenderOptions options;
        velk::test::OffscreenTarget target(8, 8);
        glDisable(GL_BLEND);  // the written colour itself, alpha included
        const velk::test::Bytes pixels = target.draw(&plane, &stack, &options);
        // The plane covers the upper right quarter; probe inside it, near two corners.
        for (unsigned xy : {4u, 7u}) {
            const velk::test::Bytes px = target.pixel(pixels, xy, xy);
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(px[i], c.expected[i], 1) << "pixel " << xy << " channel " << i;
        }
    }
    expectNoGLError(c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Glyphs, TextShaderPixels,
    ::testing::Values(
        GlyphCase{"FullCoverage", false, true, {0.2f, 0.6f, 1.f}, 255, {51, 153, 255, 255}},
        GlyphCase{"HalfCoverage", false, true, {1.f, 0.5f, 0.f}, 128, {255, 128, 0, 128}},
        GlyphCase{"EmptyCoverage", false, true, {1.f, 1.f, 1.f}, 0, {255, 255, 255, 0}},
        GlyphCase{"BlackUntilColoured", false, false, {0.f, 0.f, 0.f}, 255, {0, 0, 0, 255}},
        GlyphCase{"ScreenGrey", false, true, {56.f / 255, 56.f / 255, 56.f / 255}, 255, {56, 56, 56, 255}},
        // The texture mix gives (coverage, 0, 0, 1); the text colouring multiplies it.
        GlyphCase{"TextureThenText", true, true, {0.5f, 1.f, 1.f}, 255, {128, 0, 0, 255}},
        GlyphCase{"TextureThenTextHalf", true, true, {0.5f, 1.f, 1.f}, 128, {64, 0, 0, 128}}),
    [](const ::testing::TestParamInfo<GlyphCase>& info) { return std::string(info.param.name); });

class TextShaderOrder : public GLTest {};

// The text component declares the sampler array and the count only when no texture
// component came before it: listed first, both declare them and the fragment stage does
// not compile. The shader then has no program and the plane draws nothing.
TEST_F(TextShaderOrder, TextBeforeTextureFailsTheFragmentStageAndDrawsNothing) {
    auto* shader = new ComponentShaderBase(true);
    shader->components.push_back(new ShaderComponentMVP(shader));
    auto* text = new ShaderComponentText(shader);
    shader->components.push_back(text);
    shader->components.push_back(new ShaderComponentTexture(shader));
    shader->compileShader();
    text->setColor(1.f, 1.f, 1.f);

    std::unique_ptr<GlyphTexture> glyph = evenGlyph(255);
    glyph->load();
    {
        Plane plane({-0.5f, -0.5f, 0.f}, 1.f);
        plane.childTransform->scale(2, 2, 1);
        plane.mesh->pushTexture2D(glyph.get());
        testing::internal::CaptureStdout();
        plane.setShader(shader);  // loads it

        MatrixStack stack;
        RenderOptions options;
        velk::test::OffscreenTarget target(8, 8);
        glDisable(GL_BLEND);
        const velk::test::Bytes pixels = target.draw(&plane, &stack, &options);
        const std::string printed = testing::internal::GetCapturedStdout();

        // One report, for the fragment stage, which printed its own text.
        const std::string report = "\tERROR: Shader could not be compiled.\n\n";
        EXPECT_EQ(printed.find(report), 0u) << printed;
        EXPECT_EQ(printed.find(report, 1), std::string::npos) << "the vertex stage compiles";
        EXPECT_EQ(printed.compare(report.size(), shader->fragSource.size(), shader->fragSource), 0) << printed;
        EXPECT_TRUE(shader->loaded);
        EXPECT_EQ(shader->programId, 0u);
        EXPECT_EQ(pixels, velk::test::OffscreenTarget::filled({0, 0, 0, 0}, 8 * 8));
    }
    expectNoGLError("text before texture");
}

}  // namespace
