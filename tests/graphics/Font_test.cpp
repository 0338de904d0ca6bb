/*
 * Checks the engine's Font against FreeType itself. For each sample character, a reference face
 * opened on the same font file renders the glyph. The Font's Glyph must carry the same advance and
 * metrics, a quad spanning the bitmap, and a single-channel texture holding the same coverage
 * bytes. Further tests cover the per-code caches of glyphs and textures, the empty space glyph,
 * unload and load passing through to every glyph and texture, and the deletion of GL names when
 * the font is destroyed. Each test brings up a GL context first and then a FreeType library, which
 * lasts for the test.
 */
#include "engine/graphics/Font.h"
#include "engine/graphics/Glyph.h"
#include "engine/graphics/GlyphTexture.h"
#include "graphics/FontTestSupport.h"
#include "support/GLContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using velk::test::GLTest;
using velk::test::ScopedFreeType;

namespace {

using Bytes = std::vector<unsigned char>;

// What FreeType renders for a character, from a face of the test's own.
struct Rendered {
    FT_Vector advance;
    FT_Glyph_Metrics metrics;
    int left, top, width, rows;
    Bytes pixels;  // top row first, tightly packed
};

// Opens a face of its own on the engine font, so the Font under test and its face slot are left
// untouched. If the open fails, the zero-filled result comes back.
Rendered renderReference(wchar_t c, int size) {
    FT_Face face = nullptr;
    Rendered r{};
    EXPECT_EQ(FT_New_Face(velk::freetypeLibrary, velk::test::engineFontPath().c_str(), 0, &face), 0);
    if (face == nullptr) return r;
    EXPECT_EQ(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)), 0);
    EXPECT_EQ(FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER), 0);
    const FT_GlyphSlot slot = face->glyph;
    r.advance = slot->advance;
    r.metrics = slot->metrics;
    r.left = slot->bitmap_left;
    r.top = slot->bitmap_top;
    r.width = static_cast<int>(slot->bitmap.width);
    r.rows = static_cast<int>(slot->bitmap.rows);
    for (int row = 0; row < r.rows; ++row) {
        // Rows are read through pitch, which can be larger than the width, and only width bytes of
        // each row are kept, so pixels stays tightly packed.
        const unsigned char* line = slot->bitmap.buffer + row * slot->bitmap.pitch;
        r.pixels.insert(r.pixels.end(), line, line + r.width);
    }
    FT_Done_Face(face);
    return r;
}

Bytes readRed(const GlyphTexture* texture) {
    // Eight spare bytes filled with 0xAB give room in case the read writes past width times
    // height. The resize below drops them, so only the texture's own bytes are compared.
    Bytes out(static_cast<size_t>(texture->width) * texture->height + 8, 0xAB);
    glBindTexture(GL_TEXTURE_2D, texture->textureId);
    // Pack alignment 1 stops GL from padding each row to four bytes, which would turn a 13-pixel
    // row into 16 bytes. The default of 4 is put back afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, out.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    out.resize(static_cast<size_t>(texture->width) * texture->height);
    return out;
}

// Reads one level parameter of a 2D texture and leaves that texture bound.
GLint levelParam(GLuint id, GLint level, GLenum pname) {
    GLint v = 0;
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, pname, &v);
    return v;
}

// The quad of the glyph table: corners clockwise from the top left, v = 0 on top.
void expectQuad(const Glyph& glyph, float left, float top, float width, float rows) {
    const float x[4] = {left, left + width, left + width, left};
    const float y[4] = {top, top, top - rows, top - rows};
    const float u[4] = {0, 1, 1, 0};
    const float v[4] = {0, 0, 1, 1};
    // ASSERT ends the helper before the loop can index vertices that are not there.
    ASSERT_EQ(glyph.vertices.size(), 4u);
    EXPECT_EQ(glyph.indices, (std::vector<uint32_t>{0, 1, 2, 3}));
    for (unsigned i = 0; i < 4; ++i) {
        const Vertex& vx = glyph.vertices[i];
        SCOPED_TRACE("vertex " + std::to_string(i));
        EXPECT_FLOAT_EQ(vx.x, x[i]);
        EXPECT_FLOAT_EQ(vx.y, y[i]);
        EXPECT_FLOAT_EQ(vx.z, 0.f);
        EXPECT_FLOAT_EQ(vx.u, u[i]);
        EXPECT_FLOAT_EQ(vx.v, v[i]);
        EXPECT_EQ((std::vector<float>{vx.nx, vx.ny, vx.nz}), (std::vector<float>{0, 0, 1}));
        EXPECT_EQ((std::vector<float>{vx.red, vx.green, vx.blue, vx.alpha}), (std::vector<float>{1, 1, 1, 1}));
    }
}

class FontTest : public GLTest {
protected:
    // The GL context comes up before the FreeType library and goes down after it.
    void SetUp() override {
        GLTest::SetUp();
        freetype = std::make_unique<ScopedFreeType>();
    }
    void TearDown() override {
        freetype.reset();
        GLTest::TearDown();
    }
    std::unique_ptr<ScopedFreeType> freetype;
};

struct CharCase {
    wchar_t c;
    int size;
};

// Lets gtest print a case in failure messages as, for example, U+41 at 24.
void PrintTo(const CharCase& c, std::ostream* os) { *os << "U+" << std::hex << int(c.c) << " at " << std::dec << c.size; }

class FontGlyph : public FontTest, public ::testing::WithParamInterface<CharCase> {};

// The glyph carries the face's metrics at the font's size, its quad spans the bitmap in
// pixels, and its texture holds the bitmap's coverage.
TEST_P(FontGlyph, MatchesTheCharacterRenderedAtTheFontSize) {
    const CharCase c = GetParam();
    const Rendered ref = renderReference(c.c, c.size);
    ASSERT_GT(ref.width, 0);
    // The pixel height reached FreeType: a capital or descender spans most of it.
    EXPECT_GT(ref.rows, c.size / 2);
    // At size 24 the rows must lie strictly between 12 and 36; at size 13, between 6 and 19 by
    // integer division.
    EXPECT_LT(ref.rows, c.size * 3 / 2);

    Font font(velk::test::engineFontPath(), c.size, false);
    Glyph* glyph = font.getMeshInterfaceForChar(c.c);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->character, c.c);
    // The Glyph must copy FreeType's advance and metrics unchanged, in the 26.6 fixed-point form
    // the face reports.
    EXPECT_EQ(glyph->advance.x, ref.advance.x);
    EXPECT_EQ(glyph->advance.y, ref.advance.y);
    EXPECT_EQ(glyph->metrics.width, ref.metrics.width);
    EXPECT_EQ(glyph->metrics.height, ref.metrics.height);
    EXPECT_EQ(glyph->metrics.horiBearingX, ref.metrics.horiBearingX);
    EXPECT_EQ(glyph->metrics.horiBearingY, ref.metrics.horiBearingY);
    EXPECT_EQ(glyph->metrics.horiAdvance, ref.metrics.horiAdvance);
    EXPECT_EQ(glyph->metrics.vertBearingX, ref.metrics.vertBearingX);
    EXPECT_EQ(glyph->metrics.vertBearingY, ref.metrics.vertBearingY);
    EXPECT_EQ(glyph->metrics.vertAdvance, ref.metrics.vertAdvance);
    // The quad sits at the bitmap's left and top bearings and spans its width and rows in pixels.
    expectQuad(*glyph, float(ref.left), float(ref.top), float(ref.width), float(ref.rows));
    EXPECT_EQ(glyph->magFilter, GLenum(GL_NEAREST));
    EXPECT_EQ(glyph->minFilter, GLenum(GL_NEAREST));
    EXPECT_EQ(glyph->wrapMode, GLenum(GL_REPEAT));
    EXPECT_EQ(glyph->polygonalDrawMode, GLenum(GL_QUADS));
    EXPECT_TRUE(glyph->loaded);
    EXPECT_FALSE(glyph->autoRelease);

    ASSERT_EQ(glyph->textures.size(), 1u);
    auto* texture = dynamic_cast<GlyphTexture*>(glyph->textures[0]);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, ref.width);
    EXPECT_EQ(texture->height, ref.rows);
    // src holds only the low byte of the code, so 0x0141 & 0xFF gives 0x41, the same as 'A'.
    EXPECT_EQ(texture->src, std::string(1, char(c.c & 0xFF)));
    ASSERT_TRUE(texture->loaded);
    // Level 0 must be a single red channel of 8 bits.
    EXPECT_EQ(levelParam(texture->textureId, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_R8);
    // Level 1 halves the width with a floor of one: a width of 13 gives 6, and a width of 1 gives
    // 1.
    EXPECT_EQ(levelParam(texture->textureId, 1, GL_TEXTURE_WIDTH), std::max(1, ref.width / 2))
        << "mipmaps are built";
    // The pixels on the GPU and the copy kept in data must both equal the reference coverage.
    EXPECT_EQ(readRed(texture), ref.pixels);
    EXPECT_EQ(Bytes(texture->data, texture->data + ref.pixels.size()), ref.pixels);
    expectNoGLError("glyph");
}

// The cases cover a capital, a descender, a large size, a small odd size, and a code above 0xFF
// whose low byte matches 'A'.
const CharCase kChars[] = {{L'A', 24}, {L'g', 24}, {L'W', 48}, {L'j', 13}, {0x0141, 24}};

INSTANTIATE_TEST_SUITE_P(Characters, FontGlyph, ::testing::ValuesIn(kChars));

TEST_F(FontTest, CachesOneGlyphAndOneTexturePerCharacterCode) {
    Font font(velk::test::engineFontPath(), 24, false);
    Glyph* a = font.getMeshInterfaceForChar(L'A');
    EXPECT_EQ(font.getMeshInterfaceForChar(L'A'), a);
    // The texture request must hand back the glyph's own texture, not a new one.
    EXPECT_EQ(font.getTextureForChar(L'A'), a->textures[0]);
    EXPECT_EQ(font.meshes.size(), 1u);
    EXPECT_EQ(font.textures.size(), 1u);
    EXPECT_EQ(a->textures[0]->referenceCount, 1) << "the glyph holds the one reference";

    // Same low byte, different character: its own glyph and texture.
    Glyph* lStroke = font.getMeshInterfaceForChar(0x0141);
    EXPECT_NE(lStroke, a);
    EXPECT_NE(lStroke->textures[0], a->textures[0]);
    EXPECT_EQ(font.meshes.size(), 2u);
    EXPECT_EQ(font.textures.size(), 2u);

    // A texture request renders into the face's slot even when cached; a cached glyph does not.
    const FT_UInt indexA = FT_Get_Char_Index(font.face, L'A');
    const FT_UInt indexG = FT_Get_Char_Index(font.face, L'g');
    // 'g' has no entry yet, so this call adds a third texture that no glyph holds.
    font.getTextureForChar(L'g');
    EXPECT_EQ(font.face->glyph->glyph_index, indexG);
    font.getTextureForChar(L'A');
    EXPECT_EQ(font.face->glyph->glyph_index, indexA);
    font.getTextureForChar(L'g');
    // The cached 'A' glyph comes back without any loading, so the face slot still holds 'g'.
    font.getMeshInterfaceForChar(L'A');
    EXPECT_EQ(font.face->glyph->glyph_index, indexG);
    EXPECT_EQ(font.meshes.size(), 2u);
    // The textures are those of 'A', 0x0141 and 'g'; the meshes are only the two glyphs that were
    // asked for.
    EXPECT_EQ(font.textures.size(), 3u);
}

TEST_F(FontTest, SpaceHasAnEmptyTextureAndQuadButAnAdvance) {
    const Rendered ref = renderReference(L' ', 24);
    Font font(velk::test::engineFontPath(), 24, false);
    Glyph* space = font.getMeshInterfaceForChar(L' ');
    ASSERT_NE(space, nullptr);
    const Texture* texture = space->textures[0];
    EXPECT_EQ(texture->width, 0);
    EXPECT_EQ(texture->height, 0);
    EXPECT_EQ(texture->data, nullptr);
    EXPECT_TRUE(texture->loaded);
    EXPECT_EQ(space->advance.x, ref.advance.x);
    // The advance is 26.6 fixed point, so dividing by 64 gives whole pixels; for example, 384
    // gives 6.
    EXPECT_GT(space->advance.x / 64, 3) << "a space at 24 pixels is several pixels wide";
    // With width and rows both zero, the quad collapses onto the bitmap's origin.
    expectQuad(*space, float(ref.left), float(ref.top), 0.f, 0.f);
    // Unloading and loading again re-uploads the empty texture without trouble.
    font.unload();
    font.load();
    EXPECT_TRUE(texture->loaded);
    expectNoGLError("space");
}

TEST_F(FontTest, LoadAndUnloadPassThroughToGlyphsAndTextures) {
    Font font(velk::test::engineFontPath(), 24, false);
    std::vector<Glyph*> glyphs = {font.getMeshInterfaceForChar(L'A'), font.getMeshInterfaceForChar(L'b')};
    GlyphTexture* lone = font.getTextureForChar(L'z');  // a texture without a glyph
    std::vector<Bytes> before;
    std::vector<GLuint> oldIds;
    // Pixels and names are captured before unloading, so they can be compared after the reload.
    for (auto& entry : font.textures) {
        before.push_back(readRed(entry.second));
        oldIds.push_back(entry.second->textureId);
    }
    // The font's own flag is taken as it stands, and neither pass may change it.
    const bool fontFlag = font.loaded;

    font.unload();
    EXPECT_EQ(font.loaded, fontFlag);
    for (Glyph* glyph : glyphs) {
        EXPECT_FALSE(glyph->loaded);
        EXPECT_EQ(glyph->vaoId, 0u);
    }
    for (auto& entry : font.textures) {
        EXPECT_FALSE(entry.second->loaded);
        EXPECT_EQ(entry.second->textureId, 0u);
    }
    // The old names must be deleted in GL, not only reset to zero in the objects.
    for (GLuint id : oldIds) EXPECT_FALSE(glIsTexture(id)) << "texture " << id << " still exists";

    font.load();
    EXPECT_EQ(font.loaded, fontFlag);
    for (Glyph* glyph : glyphs) {
        EXPECT_TRUE(glyph->loaded);
        EXPECT_NE(glyph->vaoId, 0u);
    }
    EXPECT_TRUE(lone->loaded);
    size_t i = 0;
    // The texture container is not modified between the two loops, so iteration order lines up
    // with before.
    for (auto& entry : font.textures) {
        ASSERT_TRUE(entry.second->loaded);
        EXPECT_EQ(readRed(entry.second), before[i++]) << "the kept pixels are uploaded again";
    }
    expectNoGLError("reload");
}

TEST_F(FontTest, DestructionFreesTheGlyphsAndTheirTextures) {
    auto font = std::make_unique<Font>(velk::test::engineFontPath(), 24, false);
    Glyph* glyph = font->getMeshInterfaceForChar(L'Q');
    const GLuint textureId = glyph->textures[0]->textureId;
    const GLuint vaoId = glyph->vaoId;
    ASSERT_TRUE(glIsTexture(textureId));
    ASSERT_TRUE(glIsVertexArray(vaoId));
    // Holders' releases never delete: the font owns them.
    ++glyph->referenceCount;
    // The count is raised once, so two releases bring it back to where it was, and neither release
    // reports a deletion.
    EXPECT_FALSE(glyph->release());
    EXPECT_FALSE(glyph->release());
    // Only destroying the font removes the texture and vertex array names.
    font.reset();
    EXPECT_FALSE(glIsTexture(textureId));
    EXPECT_FALSE(glIsVertexArray(vaoId));
    expectNoGLError("destruction");
}

}  // namespace
