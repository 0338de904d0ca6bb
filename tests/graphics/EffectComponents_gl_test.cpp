// The colour-effect components and the blur shader drawn into off-screen targets:
// the colours they write, read back.
#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"
#include "engine/graphics/FrameBufferInterface.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/RenderSurface.h"
#include "engine/graphics/shader/BlurShader.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponent.h"
#include "engine/graphics/shader/ShaderComponentDepth.h"
#include "engine/graphics/shader/ShaderComponentHsv.h"
#include "engine/graphics/shader/ShaderComponentNormals.h"
#include "OffscreenTarget.h"
#include "ShaderTestComponents.h"
#include "support/GLContext.h"

#include <glm/glm.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using velk::test::Bytes;
using velk::test::ClipW;
using velk::test::GLTest;
using velk::test::OffscreenTarget;

// A full-target quad of one colour and one normal.
class Quad : public MeshInterface {
public:
    // The corners are clip-space (±1, ±1) at depth 0, so the quad covers the whole target. Each
    // vertex is twelve floats: position, rgba colour, normal and a zero UV.
    Quad(glm::vec4 c, glm::vec3 n) : MeshInterface(GL_QUADS) {
        for (glm::vec2 p : {glm::vec2(-1, 1), glm::vec2(1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)}) {
            pushVert({p.x, p.y, 0.f, c.r, c.g, c.b, c.a, n.x, n.y, n.z, 0.f, 0.f});
        }
    }
};

// Channels within one step of the expected bytes (the GPU's float rounding).
::testing::AssertionResult near(const Bytes& actual, const Bytes& expected) {
    // A size mismatch fails at once, which is how an empty record from draw fails any comparison.
    bool same = actual.size() == expected.size();
    // Differences are taken as int so that a smaller byte minus a larger one does not wrap.
    for (size_t i = 0; same && i < actual.size(); ++i) same = std::abs(int(actual[i]) - int(expected[i])) <= 1;
    if (same) return ::testing::AssertionSuccess();
    auto text = [](const Bytes& b) {
        std::string s;
        for (unsigned char c : b) s += std::to_string(c) + " ";
        return s;
    };
    return ::testing::AssertionFailure() << "got " << text(actual) << "expected " << text(expected);
}

class EffectDraw : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A 4x4 target is made for each test and freed in TearDown before the context goes.
        target = new OffscreenTarget(4, 4);
        glDisable(GL_BLEND);  // the written alpha is read back as it is
    }
    void TearDown() override {
        delete target;
        GLTest::TearDown();
    }
    // The colour of every pixel after one draw of a quad through clip-w and effect;
    // an empty record when the pixels differ.
    Bytes draw(glm::vec4 colour, glm::vec3 normal, float w,
               const std::function<ShaderComponent*(ComponentShaderBase*)>& effect) {
        ComponentShaderBase shader(false);
        // ClipW comes first in the list, then the effect; the shader deletes both when it leaves
        // scope.
        shader.components = {new ClipW(&shader, w), effect(&shader)};
        shader.compileShader();
        // load builds the GL program; a nonzero programId shows it was made.
        shader.load();
        EXPECT_NE(shader.programId, 0u);
        Quad quad(colour, normal);
        // Binds the quad's vertex data to this shader's attribute locations, which are -1 until
        // load.
        quad.configureDefaultVertexAttributes(&shader);
        options.shader = &shader;
        const Bytes pixels = target->draw(&quad, &stack, &options);
        // Cleared because the shader is a local that is destroyed on return.
        options.shader = nullptr;
        Bytes first(pixels.begin(), pixels.begin() + 4);
        // All 16 pixels must equal the first; otherwise the record is emptied so that the near
        // check fails.
        if (pixels != OffscreenTarget::filled(first, 16)) first.clear();
        expectNoGLError("effect draw");
        return first;
    }

    OffscreenTarget* target = nullptr;
    RenderOptions options;
    MatrixStack stack;
};

const glm::vec4 GREENISH(0.2f, 0.6f, 0.4f, 1.f);  // hue 150 degrees, saturation 2/3, value 0.6

TEST_F(EffectDraw, HsvShiftOfKnownColours) {
    struct Case {
        const char* name;
        glm::vec4 colour;
        float hue, saturation, value;
        Bytes expected;
    };
    // Half turn: hue 150 becomes 330 degrees, giving rgb (0.6, 0.2, 0.4) = 153, 51, 102. Turns of
    // 2.5 and -0.5 land on the same hue because only the fractional turn counts. Half value turns
    // (0.2, 0.6, 0.4) into (0.1, 0.3, 0.2), which reads back as 26, 77, 51.
    const Case cases[] = {
        {"red a third round is green", {1, 0, 0, 1}, 1.f / 3.f, 1, 1, {0, 255, 0, 255}},
        {"half round", GREENISH, 0.5f, 1, 1, {153, 51, 102, 255}},
        {"2.5 turns as half", GREENISH, 2.5f, 1, 1, {153, 51, 102, 255}},
        {"negative wraps", GREENISH, -0.5f, 1, 1, {153, 51, 102, 255}},
        {"a full turn changes nothing", GREENISH, 1.f, 1, 1, {51, 153, 102, 255}},
        {"no shift", GREENISH, 0.f, 1, 1, {51, 153, 102, 255}},
        {"saturation 0 is grey of its value", GREENISH, 0.f, 0, 1, {153, 153, 153, 255}},
        {"value 0 is black", GREENISH, 0.3f, 1, 0, {0, 0, 0, 255}},
        {"half value", GREENISH, 0.f, 1, 0.5f, {26, 77, 51, 255}},
        {"grey keeps its colour", {0.4f, 0.4f, 0.4f, 1}, 0.3f, 1, 1, {102, 102, 102, 255}},
        {"alpha untouched", {0.2f, 0.6f, 0.4f, 0.6f}, 0.5f, 1, 1, {153, 51, 102, 153}},
    };
    for (const Case& c : cases) {
        const Bytes pixel = draw(c.colour, glm::vec3(0.f), 1.f, [&](ComponentShaderBase* s) {
            return new ShaderComponentHsv(s, c.hue, c.saturation, c.value);
        });
        EXPECT_TRUE(near(pixel, c.expected)) << c.name;
    }
}

// gl_FragCoord.w is the reciprocal of clip-space w, which is the w passed to ClipW. A w of 2
// scales white to 128, and a w of 4 scales it to 64, while an alpha of 0.5 stays 128.
TEST_F(EffectDraw, DepthScalesTheColourByFragCoordW) {
    auto depth = [](ComponentShaderBase* s) { return new ShaderComponentDepth(s); };
    EXPECT_TRUE(near(draw(GREENISH, glm::vec3(0.f), 1.f, depth), {51, 153, 102, 255}));
    EXPECT_TRUE(near(draw(glm::vec4(1.f), glm::vec3(0.f), 2.f, depth), {128, 128, 128, 255}));
    EXPECT_TRUE(near(draw(glm::vec4(1.f, 1.f, 1.f, 0.5f), glm::vec3(0.f), 4.f, depth), {64, 64, 64, 128}));
}

// Each normal channel is mapped as n*0.5+0.5 and multiplies the colour. (1,0,-1) gives (1, 0.5, 0)
// = 255, 128, 0, and (0, 0.5, 0) gives (0.5, 0.75, 0.5) = 128, 191, 128.
TEST_F(EffectDraw, NormalsMappedToColour) {
    auto normals = [](ComponentShaderBase* s) { return new ShaderComponentNormals(s); };
    EXPECT_TRUE(near(draw(glm::vec4(1.f), glm::vec3(1.f, 0.f, -1.f), 1.f, normals), {255, 128, 0, 255}));
    EXPECT_TRUE(near(draw(glm::vec4(1.f), glm::vec3(0.f, 0.5f, 0.f), 1.f, normals), {128, 191, 128, 255}));
    // The colour before it is multiplied, not replaced.
    EXPECT_TRUE(near(draw(glm::vec4(0.5f, 1.f, 1.f, 1.f), glm::vec3(1.f, 0.f, -1.f), 1.f, normals), {128, 128, 0, 255}));
}

class BlurDraw : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A 3x3 RGBA byte colour target for the blur to write into; upload fills the texture
        // generated next.
        target = new FrameBufferInterface({{0, GL_RGBA, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGBA, 0}}, 3, 3,
                                          false);
        glGenTextures(1, &texture);
    }
    void TearDown() override {
        glDeleteTextures(1, &texture);
        delete target;
        GLTest::TearDown();
    }
    void upload(int width, int height, const Bytes& pixels) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // The target's pixels after one blurred show, bottom row first.
    Bytes show() {
        RenderSurface surface(new BlurShader());
        // Nearest filtering makes each blur tap read exactly one texel.
        surface.magFilter = GL_NEAREST;
        surface.minFilter = GL_NEAREST;
        glBindFramebuffer(GL_FRAMEBUFFER, target->frameBufferId);
        glViewport(0, 0, 3, 3);
        // Cleared to blue first, so any pixel the surface does not cover stays visibly blue.
        glClearColor(0.f, 0.f, 1.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        surface.render(texture, target->frameBufferId);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        unsigned char* pixels = target->getPixelData();
        Bytes out(pixels, pixels + 3 * 3 * 4);
        // getPixelData hands back an array that the caller frees with delete[].
        delete[] pixels;
        expectNoGLError("blur show");
        return out;
    }
    FrameBufferInterface* target = nullptr;
    GLuint texture = 0;
};

// All 81 taps read the same colour, so the average is that colour, alpha included, within
// rounding.
TEST_F(BlurDraw, ConstantTextureKeepsItsColour) {
    const Bytes colour = {200, 100, 40, 160};
    upload(4, 4, OffscreenTarget::filled(colour, 16));
    EXPECT_TRUE(near(show(), OffscreenTarget::filled(colour, 9)));
}

TEST_F(BlurDraw, AveragesNineColumnsOneTwoThousandthApart) {
    // 2000 columns, odd ones white: each sample steps one column, so nine columns
    // around an odd one give 5/9 white.
    Bytes stripes;
    for (int x = 0; x < 2000; ++x) {
        const unsigned char v = x % 2 ? 255 : 0;
        stripes.insert(stripes.end(), {v, v, v, 255});
    }
    upload(2000, 1, stripes);
    const Bytes pixels = show();
    // The left column samples around x = 1/6 (column 333, odd).
    for (int y = 0; y < 3; ++y) {
        // Rows are 3 pixels of 4 bytes, so y*12 is the left pixel of each row. Columns 329 to 337
        // hold five odd ones, and 5/9 of 255 is about 141.7, read back as 142. In a one-row
        // texture every vertical tap hits the same row.
        EXPECT_TRUE(near(Bytes(pixels.begin() + y * 12, pixels.begin() + y * 12 + 4), {142, 142, 142, 255})) << y;
    }
}

}  // namespace
