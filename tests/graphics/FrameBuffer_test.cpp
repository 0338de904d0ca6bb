/*
 * Tests FrameBufferInterface against live GL state. A colour texture and a depth renderbuffer must
 * be attached to a complete framebuffer at the requested size. Resize must keep the names when the
 * size is unchanged and renew them at a new size, and repeated unloads or loads must delete or
 * create names only once. Read-back must return RGBA bytes in GL's bottom-row-first order, and
 * reading a buffer with no records must be fatal. StandardFrameBuffer must take the window size,
 * even for a 1x1 window.
 */
#include "engine/graphics/FrameBufferInterface.h"
#include "engine/graphics/StandardFrameBuffer.h"
#include "support/GLContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using velk::test::FatalCatcher;
using velk::test::FatalError;
using velk::test::GLContext;
using velk::test::GLTest;

namespace {

// The first record ends up a colour texture on attachment 0, and the second a depth renderbuffer.
// The third, with id 77, must stay untouched and unattached.
std::vector<FrameBufferChannel> colourDepthAndIgnored() {
    return {
        {0, GL_RGBA, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGBA, 0},
        {1, GL_DEPTH_COMPONENT, GL_DEPTH_ATTACHMENT, 0, GL_DEPTH_COMPONENT, 0},
        {2, GL_RGBA, GL_COLOR_ATTACHMENT1, GL_UNSIGNED_BYTE, GL_RGBA, 77},
    };
}

// Each query helper binds its target. attachedName and status bind framebuffer 0 again afterwards,
// so the default framebuffer is left bound.
GLint textureWidth(GLuint id) {
    GLint w = 0;
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    return w;
}

GLint renderbufferHeight(GLuint id) {
    GLint h = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &h);
    return h;
}

GLint attachedName(GLuint fbo, GLenum attachment) {
    GLint name = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return name;
}

GLenum status(GLuint fbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const GLenum s = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return s;
}

// Checks records 0 and 1 only: both names exist, each is attached where expected, the framebuffer
// is complete, and the texture width and renderbuffer height match w and h.
void expectAttached(const FrameBufferInterface& fb, unsigned w, unsigned h) {
    const GLuint tex = fb.frameBufferChannels[0].id;
    const GLuint depth = fb.frameBufferChannels[1].id;
    EXPECT_TRUE(glIsFramebuffer(fb.frameBufferId));
    EXPECT_TRUE(glIsTexture(tex));
    EXPECT_TRUE(glIsRenderbuffer(depth));
    EXPECT_EQ(attachedName(fb.frameBufferId, GL_COLOR_ATTACHMENT0), static_cast<GLint>(tex));
    EXPECT_EQ(attachedName(fb.frameBufferId, GL_DEPTH_ATTACHMENT), static_cast<GLint>(depth));
    EXPECT_EQ(status(fb.frameBufferId), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_EQ(textureWidth(tex), static_cast<GLint>(w));
    EXPECT_EQ(renderbufferHeight(depth), static_cast<GLint>(h));
}

using FrameBufferTest = GLTest;

TEST_F(FrameBufferTest, ResizeKeepsNamesAtTheSameSizeAndRenewsThemAtANewOne) {
    FrameBufferInterface fb(colourDepthAndIgnored(), 8, 4, false);
    ASSERT_TRUE(fb.loaded);
    expectAttached(fb, 8, 4);
    EXPECT_EQ(fb.frameBufferChannels[2].id, 77u) << "a record of another kind is left alone";
    // Colour attachment 1, named by the third record, must remain empty.
    EXPECT_EQ(attachedName(fb.frameBufferId, GL_COLOR_ATTACHMENT1), 0);

    const GLuint fbo = fb.frameBufferId;
    const GLuint tex = fb.frameBufferChannels[0].id;
    const GLuint depth = fb.frameBufferChannels[1].id;
    // Resizing to the current size must keep every name.
    fb.resize(8, 4);
    EXPECT_EQ(fb.frameBufferId, fbo);
    EXPECT_EQ(fb.frameBufferChannels[0].id, tex);
    EXPECT_EQ(fb.frameBufferChannels[1].id, depth);

    // A new size makes the attachments 16 by 12, while record 2 keeps 77.
    fb.resize(16, 12);
    EXPECT_EQ(fb.width, 16u);
    EXPECT_EQ(fb.height, 12u);
    expectAttached(fb, 16, 12);
    EXPECT_EQ(fb.frameBufferChannels[2].id, 77u);
    expectNoGLError("resize");
}

TEST_F(FrameBufferTest, UnloadTwiceDeletesOnceAndLoadTwiceCreatesOnce) {
    FrameBufferInterface fb(colourDepthAndIgnored(), 4, 4, false);
    const GLuint fbo = fb.frameBufferId;
    const GLuint tex = fb.frameBufferChannels[0].id;
    const GLuint depth = fb.frameBufferChannels[1].id;
    fb.unload();
    // The second unload must find nothing left to delete.
    fb.unload();
    EXPECT_FALSE(fb.loaded);
    EXPECT_EQ(fb.frameBufferId, 0u);
    EXPECT_EQ(fb.frameBufferChannels[0].id, 0u);
    EXPECT_EQ(fb.frameBufferChannels[1].id, 0u);
    // Unload zeroes the first two records but leaves record 2 at 77.
    EXPECT_EQ(fb.frameBufferChannels[2].id, 77u);
    EXPECT_FALSE(glIsFramebuffer(fbo));
    EXPECT_FALSE(glIsTexture(tex));
    EXPECT_FALSE(glIsRenderbuffer(depth));

    fb.load();
    const GLuint again = fb.frameBufferId;
    const GLuint againTex = fb.frameBufferChannels[0].id;
    // A second load on an already loaded buffer must keep the names just made.
    fb.load();
    EXPECT_EQ(fb.frameBufferId, again);
    EXPECT_EQ(fb.frameBufferChannels[0].id, againTex);
    expectAttached(fb, 4, 4);
    expectNoGLError("unload/load");
}

TEST_F(FrameBufferTest, DestructorDeletesItsNames) {
    auto* fb = new FrameBufferInterface(colourDepthAndIgnored(), 4, 4, false);
    const GLuint fbo = fb->frameBufferId;
    const GLuint tex = fb->frameBufferChannels[0].id;
    const GLuint depth = fb->frameBufferChannels[1].id;
    ASSERT_TRUE(glIsFramebuffer(fbo));
    delete fb;
    EXPECT_FALSE(glIsFramebuffer(fbo));
    EXPECT_FALSE(glIsTexture(tex));
    EXPECT_FALSE(glIsRenderbuffer(depth));
}

// Each pixel cleared to its own colour through a one-pixel scissor.
TEST_F(FrameBufferTest, ReadBackGivesRgbaBytesBottomRowFirst) {
    FrameBufferInterface fb(colourDepthAndIgnored(), 2, 2, false);
    glBindFramebuffer(GL_FRAMEBUFFER, fb.frameBufferId);
    // The viewport matches the 2 by 2 buffer, and each scissored clear then touches exactly one
    // pixel.
    glViewport(0, 0, 2, 2);
    glEnable(GL_SCISSOR_TEST);
    const unsigned char colours[2][2][4] = {  // [y][x], y = 0 is the bottom row
        {{255, 0, 0, 255}, {0, 255, 0, 128}},
        {{0, 0, 255, 255}, {255, 255, 255, 0}},
    };
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            const unsigned char* c = colours[y][x];
            glScissor(x, y, 1, 1);
            // A clear value of 128/255 stored in an 8-bit channel reads back as 128, so alpha can
            // be compared byte for byte.
            glClearColor(c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, c[3] / 255.f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    int w = 0;
    int h = 0;
    unsigned char* pixels = fb.getPixelData(&w, &h);
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 2);
    // colours is laid out y-major with the bottom row first, so its 16 bytes are in the expected
    // read-back order.
    EXPECT_EQ(std::vector<unsigned char>(pixels, pixels + 16),
              std::vector<unsigned char>(&colours[0][0][0], &colours[0][0][0] + 16));
    // The caller owns the returned array and frees it with delete[].
    delete[] pixels;
    expectNoGLError("read-back");
}

TEST_F(FrameBufferTest, ReadBackWithoutRecordsIsFatal) {
    FrameBufferInterface fb({}, 2, 2, false);
    EXPECT_TRUE(glIsFramebuffer(fb.frameBufferId));
    // The catcher must be in scope for the fatal path to surface as a FatalError that EXPECT_THROW
    // can see.
    FatalCatcher catcher;
    EXPECT_THROW(fb.getPixelData(), FatalError);
}

TEST_F(FrameBufferTest, StandardFrameBufferTakesTheWindowSize) {
    int w = 0;
    int h = 0;
    glfwGetWindowSize(context->get(), &w, &h);
    StandardFrameBuffer fb;
    EXPECT_TRUE(fb.autoRelease);
    EXPECT_EQ(fb.referenceCount, 0);
    EXPECT_EQ(fb.width, static_cast<unsigned>(w));
    EXPECT_EQ(fb.height, static_cast<unsigned>(h));
    // Only the colour and depth records, the two that expectAttached checks.
    ASSERT_EQ(fb.frameBufferChannels.size(), 2u);
    expectAttached(fb, w, h);
    expectNoGLError("standard frame buffer");
}

// At a 1x1 window the size never changes, yet the buffer needs its attachments.
TEST(StandardFrameBufferTiny, OneByOneWindowStillGetsAttachments) {
    // The test uses its own 1x1 context instead of the fixture's, so the window size is known to
    // be 1 by 1.
    GLContext context(1, 1);
    ASSERT_TRUE(context.ok());
    int w = 0;
    int h = 0;
    glfwGetWindowSize(context.get(), &w, &h);
    ASSERT_EQ(w, 1);
    ASSERT_EQ(h, 1);
    StandardFrameBuffer fb;
    EXPECT_EQ(fb.width, 1u);
    EXPECT_EQ(fb.height, 1u);
    expectAttached(fb, 1, 1);
}

}  // namespace
