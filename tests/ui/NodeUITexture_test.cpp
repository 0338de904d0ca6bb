// Elements drawn through their cached picture (TEXTURE mode), read back from an
// off-screen buffer in window pixels: the same pixels as drawn directly, margins,
// paddings and translucent parts included; a picture redrawn after a change shows only
// the new state; the GL state of the pass survives; no file is written; sizes below one
// pixel draw nothing and make no GL objects.
#include "engine/graphics/MeshEntity.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/StandardFrameBuffer.h"
#include "engine/graphics/Texture.h"

#include "UIPixelTest.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>

using velk::test::Bytes;

namespace {

class UITextureTest : public velk::test::UIPixelTest {
protected:
    void SetUp() override {
        // Drawing must write nothing: the folder where a snapshot would go exists.
        std::filesystem::create_directories(dir.file("data/images"));
        chdir = std::make_unique<velk::test::ScopedChdir>(dir.path());
        UIPixelTest::SetUp();
    }

    void TearDown() override {
        UIPixelTest::TearDown();
        chdir.reset();
    }

    // Red, green and blue of every pixel within tolerance (8-bit rounding of the
    // picture). Alpha is left out: what the window shows is the colour, and blending
    // alpha with the colour's factors leaves a translucent part's alpha at a^2 + (1 - a)
    // where drawn directly but 1 through the picture.
    void expectSame(const Bytes& got, const Bytes& want, int tolerance) {
        ASSERT_EQ(got.size(), want.size());
        int wrong = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            if (i % 4 == 3) continue;
            if (std::abs(int(got[i]) - int(want[i])) > tolerance && wrong++ < 5) {
                const size_t pixel = i / 4;
                ADD_FAILURE() << "pixel (" << pixel % W << ", " << pixel / W << ") channel " << i % 4 << " is "
                              << int(got[i]) << ", drawn directly " << int(want[i]);
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    velk::test::TempDir dir;
    std::unique_ptr<velk::test::ScopedChdir> chdir;
};

TEST_F(UITextureTest, PictureShowsWhatTheDirectDrawingShows) {
    // A red element with margins and paddings holding a white child, a translucent green
    // child and a blue grandchild.
    NodeUI* panel = place(root, 9.f, 11.f, 60.f, 40.f);
    panel->bgColor = {0.f, -1.f, -1.f, 1.f};
    panel->setMargin(3.f);
    panel->setPadding(5.f, 7.f);
    NodeUI* white = place(panel, 4.f, 6.f, 20.f, 12.f);
    white->setPadding(2.f);
    NodeUI* green = place(panel, 30.f, 20.f, 25.f, 15.f);
    green->bgColor = {-1.f, 0.f, -1.f, 0.5f};
    NodeUI* blue = place(white, 3.f, 1.f, 6.f, 5.f);
    blue->bgColor = {-1.f, -1.f, 0.f, 1.f};
    // Another element over the panel: the picture is painted in tree order too.
    NodeUI* after = place(root, 50.f, 5.f, 30.f, 20.f);
    after->bgColor = {-1.f, -1.f, 0.f, 0.5f};

    const Bytes direct = draw();
    panel->renderMode = NodeUI::TEXTURE;
    const Bytes cached = draw();
    // The translucent green lies in the picture's premultiplied colour: at most one step
    // of rounding off; everything opaque is exact.
    expectSame(cached, direct, 1);
    ASSERT_NE(panel->frameTexture, nullptr);
    EXPECT_EQ(panel->frameTexture->width, 60 + 10);  // padded, without the margins
    EXPECT_EQ(panel->frameTexture->height, 40 + 14);
    // The picture is shown untinted: a white element cached stays white.
    EXPECT_EQ(target->pixel(cached, 9 + 3 + 5 + 4 + 1, 11 + 3 + 7 + 6 + 1), Bytes({255, 255, 255, 255}));

    // Changed and drawn again: the new picture replaces the old one (nothing piles up,
    // which a translucent background would show).
    white->translatePhysical(40.f, 2.f, 0.f, false);
    panel->bgColor = {-1.f, -1.f, 0.f, 0.5f};
    const Bytes cachedAgain = draw();
    panel->renderMode = NodeUI::DIRECT;
    expectSame(cachedAgain, draw(), 1);

    // Back and forth: the frame objects are kept and reused.
    Texture* texture = panel->frameTexture;
    panel->renderMode = NodeUI::TEXTURE;
    draw();
    EXPECT_EQ(panel->frameTexture, texture);
    EXPECT_EQ(panel->frameTexture->referenceCount, 1);  // the quad's mesh holds it
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("data/images")));
    expectNoGLError("drawing cached pictures");
}

TEST_F(UITextureTest, DrawingThePictureLeavesThePassStateAsItWas) {
    NodeUI* e = place(root, 10.f, 20.f, 40.f, 30.f);
    e->setMargin(2.f);
    e->renderMode = NodeUI::TEXTURE;
    root->update(&step);

    // The pass's own state: its target bound, an odd viewport and scissor box, depth
    // test on, a clear colour and a blend function of its own.
    glBindFramebuffer(GL_FRAMEBUFFER, target->buffer.frameBufferId);
    glViewport(1, 2, W - 3, H - 4);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, W, H);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.25f, 0.5f, 0.75f, 1.f);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    root->render(&stack, &options);
    ASSERT_NE(e->frameBuffer, nullptr);

    GLint binding[2] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &binding[0]);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &binding[1]);
    EXPECT_EQ(binding[0], static_cast<GLint>(target->buffer.frameBufferId));
    EXPECT_EQ(binding[1], static_cast<GLint>(target->buffer.frameBufferId));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 1);
    EXPECT_EQ(viewport[1], 2);
    EXPECT_EQ(viewport[2], static_cast<GLint>(W - 3));
    EXPECT_EQ(viewport[3], static_cast<GLint>(H - 4));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.25f);
    EXPECT_FLOAT_EQ(clear[2], 0.75f);
    GLint blend[4] = {};
    glGetIntegerv(GL_BLEND_SRC_RGB, &blend[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &blend[1]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blend[2]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blend[3]);
    EXPECT_EQ(blend[0], GL_SRC_ALPHA);
    EXPECT_EQ(blend[1], GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(blend[2], GL_ZERO);
    EXPECT_EQ(blend[3], GL_ONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    expectNoGLError("drawing a cached picture");
}

TEST_F(UITextureTest, PictureSizesAreWholePixelsAndBelowOnePixelNothingIsDrawn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        float width, height;
        int pixelsWide, pixelsHigh;  // 0: no picture, no frame objects
    } rows[] = {
        {100.7f, 40.2f, 100, 40},
        {1.f, 1.f, 1, 1},
        {0.f, 10.f, 0, 0},
        {10.f, 0.99f, 0, 0},
        {-5.f, 10.f, 0, 0},
        {nan, 10.f, 0, 0},
        {1e30f, 10.f, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "padded size " << row.width << " by " << row.height);
        auto* e = new NodeUI(world, false);
        e->boxSizing = 0;
        e->setPixelWidth(row.width);
        e->setPixelHeight(row.height);
        root->addChild(e);
        e->translatePhysical(5.f, 5.f, 0.f, false);
        e->renderMode = NodeUI::TEXTURE;
        const Bytes pixels = draw();
        if (row.pixelsWide == 0) {
            EXPECT_EQ(e->frameBuffer, nullptr);
            EXPECT_EQ(e->frameTexture, nullptr);
            EXPECT_EQ(e->frameEntity, nullptr);
            EXPECT_EQ(pixels, velk::test::OffscreenTarget::filled({0, 0, 0, 0}, W * H));
        } else {
            ASSERT_NE(e->frameTexture, nullptr);
            EXPECT_EQ(e->frameBuffer->width, static_cast<unsigned>(row.pixelsWide));
            EXPECT_EQ(e->frameBuffer->height, static_cast<unsigned>(row.pixelsHigh));
            EXPECT_EQ(e->frameTexture->width, row.pixelsWide);
            EXPECT_EQ(e->frameTexture->height, row.pixelsHigh);
            EXPECT_EQ(target->pixel(pixels, 5, 5), Bytes({255, 255, 255, 255}));
            EXPECT_EQ(e->frameEntity->mesh->textures.front(), e->frameTexture);
        }
        // The element's frame objects and their GL names go with it.
        const GLuint texture = e->frameTexture != nullptr ? e->frameTexture->textureId : 0;
        root->removeChild(e);
        delete e;
        if (texture != 0) {
            EXPECT_FALSE(glIsTexture(texture));
        }
    }
    expectNoGLError("pictures of odd sizes");
}

}  // namespace
