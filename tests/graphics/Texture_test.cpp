/*
 * Tests Texture against a real GL context with PNG files written to a temporary directory: uploads
 * in each channel count, rejected counts, the load and unload life cycle, stored pixels, mipmaps,
 * copies from a frame buffer and TextureSampler's reference. Images come from pattern, so every
 * byte in a small image differs, and readTexture reads level 0 back as tightly packed bytes for a
 * byte-for-byte comparison with what was written. texParam and clearTo leave a texture bound and
 * the default frame buffer bound.
 */
#include "engine/graphics/FrameBufferInterface.h"
#include "engine/graphics/Texture.h"
#include "support/GLContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using velk::test::FatalCatcher;
using velk::test::FatalError;
using velk::test::GLTest;
using velk::test::TempDir;

namespace {

using Bytes = std::vector<unsigned char>;

// A w x h image whose bytes all differ, so a shifted row shows.
Bytes pattern(int w, int h, int channels, int seed = 0) {
    // Byte i is seed + 7i + 1 taken mod 256; 7 is odd, so values repeat only after 256 bytes and a
    // 2x2 RGBA image's 16 bytes are all distinct; seed 100 gives a different image of the same
    // size.
    Bytes b(static_cast<size_t>(w) * h * channels);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<unsigned char>(seed + 7 * i + 1);
    return b;
}

// Rows are passed tightly packed, w * channels bytes apart, e.g. 9 bytes for a 3-pixel RGB row.
void writePng(const std::string& path, int w, int h, int channels, const Bytes& px) {
    ASSERT_NE(stbi_write_png(path.c_str(), w, h, channels, px.data(), w * channels), 0);
}

// The texture's level 0 as tightly packed bytes in its own format.
Bytes readTexture(GLuint id, GLenum format, int w, int h, int channels) {
    // 16 spare bytes preset to 0xAB give room if GL writes more than the packed size; they are cut
    // off before returning.
    Bytes out(static_cast<size_t>(w) * h * channels + 16, 0xAB);
    glBindTexture(GL_TEXTURE_2D, id);
    // Pack alignment 1 stops GL padding odd-length rows, such as 3 pixels of 1 to 3 channels, and
    // 4, GL's default, is set back afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    out.resize(static_cast<size_t>(w) * h * channels);
    return out;
}

GLint texParam(GLuint id, GLenum pname) {
    GLint v = 0;
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, pname, &v);
    return v;
}

struct FormatCase {
    int channels;
    GLenum format;
    GLint bits[4];  // red, green, blue, alpha sizes of the GL texture
};

// Lets gtest print a case as its channel count instead of raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.channels << " channels"; }

// Each channel count maps to the format with that many components; the channel sizes a format
// lacks report 0 bits.
const FormatCase kFormats[] = {
    {1, GL_RED, {8, 0, 0, 0}},
    {2, GL_RG, {8, 8, 0, 0}},
    {3, GL_RGB, {8, 8, 8, 0}},
    {4, GL_RGBA, {8, 8, 8, 8}},
};

class TextureFormat : public GLTest, public ::testing::WithParamInterface<FormatCase> {};

// 3 x 2 pixels: with 1 to 3 channels the rows are not 4-byte aligned.
TEST_P(TextureFormat, ImageFileIsUploadedInItsOwnChannelCount) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(velk::textureFormatForChannels(c.channels), c.format);
    TempDir dir;
    const std::string path = dir.file("image.png");
    const Bytes px = pattern(3, 2, c.channels);
    writePng(path, 3, 2, c.channels, px);

    // The last argument asks for mipmaps and the second for stored pixels, as
    // MipmapsAreBuiltOnlyWhenAsked and StoredPixelsServeTheReload show.
    Texture texture(path, false, false, true);
    texture.load();
    EXPECT_EQ(texture.channels, c.channels);
    EXPECT_EQ(texture.width, 3);
    EXPECT_EQ(texture.height, 2);
    EXPECT_EQ(texture.numPixels, 6);
    // 3 by 2 is 6 pixels, so numBytes is 6 times the channel count, e.g. 18 for RGB.
    EXPECT_EQ(texture.numBytes, 6 * c.channels);
    ASSERT_TRUE(glIsTexture(texture.textureId));
    const GLenum sizes[4] = {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE,
                             GL_TEXTURE_ALPHA_SIZE};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(texParam(texture.textureId, sizes[i]), c.bits[i]) << i;
    // An exact match shows every row landed unshifted despite rows that are not 4-byte aligned.
    EXPECT_EQ(readTexture(texture.textureId, c.format, 3, 2, c.channels), px);
    GLint align = 0;
    // The upload must leave unpack alignment back at 4, so later uploads of aligned data are
    // unaffected.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
    EXPECT_EQ(align, 4);
    expectNoGLError("upload");
}

INSTANTIATE_TEST_SUITE_P(Channels, TextureFormat, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::to_string(info.param.channels); });

TEST_F(GLTest, OtherChannelCountsAreFatal) {
    // While catcher lives, fatal errors are expected to arrive as FatalError exceptions the test
    // can catch.
    FatalCatcher catcher;
    // Zero, five and a negative count lie outside 1 to 4 and must each be rejected with the same
    // message.
    for (int channels : {0, 5, -1}) {
        try {
            velk::textureFormatForChannels(channels);
            ADD_FAILURE() << channels << " channels accepted";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), "Invalid number of image channels");
        }
    }
    // A file that does not decode leaves the count at 0: the upload stops, naming the file.
    Texture missing("no/such/image.png", false, false, false);
    try {
        missing.load();
        ADD_FAILURE() << "a missing image was uploaded";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "Invalid number of image channels: \"no/such/image.png\"");
        // The failed decode must leave no pixel buffer behind.
        EXPECT_EQ(missing.data, nullptr);
    }
}

TEST_F(GLTest, LoadTwiceCreatesOneTextureAndUnloadTwiceDeletesIt) {
    TempDir dir;
    writePng(dir.file("a.png"), 2, 2, 4, pattern(2, 2, 4));
    Texture texture(dir.file("a.png"), false, false, false);
    texture.load();
    const GLuint id = texture.textureId;
    texture.load();
    EXPECT_EQ(texture.textureId, id);
    GLuint probe = 0;
    glGenTextures(1, &probe);
    // Names are handed out in sequence here: the next free one follows ours.
    EXPECT_EQ(probe, id + 1) << "a second texture name was taken";
    glDeleteTextures(1, &probe);

    texture.unload();
    EXPECT_EQ(texture.textureId, 0u);
    EXPECT_FALSE(texture.loaded);
    EXPECT_FALSE(glIsTexture(id));
    // A second unload of an unloaded texture must be harmless and raise no GL error.
    texture.unload();
    EXPECT_FALSE(texture.loaded);
    expectNoGLError("unload twice");

    // Destroyed while loaded, a texture deletes its GL texture too.
    auto dropped = std::make_unique<Texture>(dir.file("a.png"), false, false, false);
    dropped->load();
    const GLuint droppedId = dropped->textureId;
    ASSERT_TRUE(glIsTexture(droppedId));
    dropped.reset();
    EXPECT_FALSE(glIsTexture(droppedId));
}

// Without stored pixels a reload decodes the file again; with them it reads no file.
TEST_F(GLTest, StoredPixelsServeTheReload) {
    TempDir dir;
    const std::string path = dir.file("a.png");
    const Bytes first = pattern(2, 2, 3, 0);
    const Bytes second = pattern(2, 2, 3, 100);
    // The file is rewritten between load and reload, so the reloaded pixels show where the reload
    // got them.
    for (bool store : {false, true}) {
        writePng(path, 2, 2, 3, first);
        Texture texture(path, store, false, false);
        texture.load();
        EXPECT_EQ(texture.data != nullptr, store);
        // Stored pixels come from the decoder; with nothing stored the source is None.
        EXPECT_EQ(texture.dataSource(), store ? Texture::PixelSource::Decoder : Texture::PixelSource::None);
        texture.unload();
        writePng(path, 2, 2, 3, second);
        texture.load();
        // With stored pixels the reload still shows first although the file now holds second;
        // without them it decodes the file again and shows second.
        EXPECT_EQ(readTexture(texture.textureId, GL_RGB, 2, 2, 3), store ? first : second) << store;
        texture.unload();
    }
}

// The chain is built on the card after each upload only when asked for.
TEST_F(GLTest, MipmapsAreBuiltOnlyWhenAsked) {
    TempDir dir;
    // A 4x2 image has a chain of 4x2, 2x1 and 1x1, so level widths 4, 2 and 1; without mipmaps,
    // levels 1 and 2 do not exist and report width 0.
    writePng(dir.file("a.png"), 4, 2, 3, pattern(4, 2, 3));
    for (bool mipmaps : {false, true}) {
        Texture texture(dir.file("a.png"), false, false, mipmaps);
        texture.load();
        glBindTexture(GL_TEXTURE_2D, texture.textureId);
        GLint widths[3] = {};
        for (int level = 0; level < 3; ++level) {
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &widths[level]);
        }
        EXPECT_EQ(widths[0], 4);
        EXPECT_EQ(widths[1], mipmaps ? 2 : 0) << mipmaps;
        EXPECT_EQ(widths[2], mipmaps ? 1 : 0) << mipmaps;
        texture.unload();
    }
    expectNoGLError("mipmaps");
}

void clearTo(const FrameBufferInterface& fb, float r, float g, float b, float a) {
    // The viewport is set to the buffer's own size before clearing, and the default frame buffer
    // is bound again afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, fb.frameBufferId);
    glViewport(0, 0, fb.width, fb.height);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

const std::vector<FrameBufferChannel> kColourOnly = {
    {0, GL_RGBA, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGBA, 0}};

TEST_F(GLTest, TextureFromFrameBufferCopiesItsPixels) {
    // A 640 by 480 buffer with one RGBA byte colour attachment, cleared to magenta with alpha 0.
    FrameBufferInterface fb(kColourOnly, 640, 480, false);
    clearTo(fb, 1.f, 0.f, 1.f, 0.f);
    Texture texture(&fb);
    // Built from a frame buffer, the texture is loaded at once, auto-releases, keeps its pixels on
    // the heap, uses mipmaps and has no source path.
    EXPECT_TRUE(texture.loaded);
    EXPECT_TRUE(texture.autoRelease);
    EXPECT_TRUE(texture.storeData);
    EXPECT_TRUE(texture.useMipmaps);
    EXPECT_TRUE(texture.src.empty());
    EXPECT_EQ(texture.width, 640);
    EXPECT_EQ(texture.height, 480);
    EXPECT_EQ(texture.channels, 4);
    // 640 times 480 pixels times 4 channels is 1228800 bytes.
    EXPECT_EQ(texture.numBytes, 1228800);
    ASSERT_NE(texture.data, nullptr);
    EXPECT_EQ(texture.dataSource(), Texture::PixelSource::Heap);
    const Bytes magenta = {255, 0, 255, 0};
    EXPECT_EQ(Bytes(texture.data, texture.data + 4), magenta);
    // The last pixel starts 4 bytes from the end, at 1228796.
    EXPECT_EQ(Bytes(texture.data + 1228796, texture.data + 1228800), magenta);
    ASSERT_TRUE(glIsTexture(texture.textureId));
    EXPECT_EQ(texParam(texture.textureId, GL_TEXTURE_WIDTH), 640);
    const Bytes uploaded = readTexture(texture.textureId, GL_RGBA, 640, 480, 4);
    EXPECT_EQ(uploaded, Bytes(texture.data, texture.data + 1228800));
    texture.unload();
    expectNoGLError("texture from frame buffer");
}

// The buffer's size fields can disagree with its texture (a size set without a
// resize): the copy takes the size of the pixels it actually read.
TEST_F(GLTest, TextureFromFrameBufferTakesTheSizeReadBack) {
    // The buffer is made 4 by 2, then its size fields are set to 400 by 200 without touching its
    // texture.
    FrameBufferInterface fb(kColourOnly, 4, 2, false);
    clearTo(fb, 0.f, 1.f, 0.f, 1.f);
    fb.width = 400;
    fb.height = 200;
    Texture texture(&fb);
    EXPECT_EQ(texture.width, 4);
    EXPECT_EQ(texture.height, 2);
    // 4 by 2 pixels of 4 channels gives 32 bytes, taken from what was read back, not from the
    // fields.
    EXPECT_EQ(texture.numBytes, 32);
    EXPECT_EQ(texParam(texture.textureId, GL_TEXTURE_WIDTH), 4);
    texture.unload();
}

// A plain TEST with no context: only reference counts and fields are checked, and the texture is
// never loaded.
TEST(TextureSampler, HoldsOneReferenceToItsTexture) {
    Texture texture("unused.png", false, false, false);
    {
        // The sampler takes one reference to the texture and starts with its own count at 0; its
        // four numbers are kept as given.
        TextureSampler sampler(&texture, 32.f, 16.f, 8.f, 4.f);
        EXPECT_EQ(texture.referenceCount, 1);
        EXPECT_FALSE(sampler.textureAutoRelease);
        EXPECT_TRUE(sampler.autoRelease);
        EXPECT_EQ(sampler.referenceCount, 0);
        EXPECT_EQ(sampler.width, 32.f);
        EXPECT_EQ(sampler.height, 16.f);
        EXPECT_EQ(sampler.u, 8.f);
        EXPECT_EQ(sampler.v, 4.f);
    }
    EXPECT_EQ(texture.referenceCount, 0) << "auto-release off: the texture survives";
}

}  // namespace
