#include "engine/core/Log.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/GlyphTexture.h"
#include "graphics/FontTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using velk::test::FatalCatcher;
using velk::test::FatalError;
using velk::test::ScopedFreeType;
using velk::test::TempDir;

namespace {

using Bytes = std::vector<unsigned char>;

struct BitmapCase {
    const char* name;
    unsigned char pixelMode;
    unsigned short numGrays;
    int pitch;      // bytes from one row to the next in the source, padding included
    Bytes memory;   // the source buffer as FreeType lays it out
    Bytes expected; // 3 x 2 pixels, top row first, tightly packed
};

void PrintTo(const BitmapCase& c, std::ostream* os) { *os << c.name; }

// 0xEE marks padding that must not reach the pixels. The low-bit rows hold, left to
// right, the levels (full, none, full) and (none, full, full), or 3, 1, 0 for the grey ones.
constexpr unsigned char GRAY = FT_PIXEL_MODE_GRAY, MONO = FT_PIXEL_MODE_MONO;
const BitmapCase kBitmaps[] = {
    {"packed", GRAY, 256, 3, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
    {"padded rows", GRAY, 256, 4, {1, 2, 3, 0xEE, 4, 5, 6, 0xEE}, {1, 2, 3, 4, 5, 6}},
    {"upward flow", GRAY, 256, -4, {4, 5, 6, 0xEE, 1, 2, 3, 0xEE}, {1, 2, 3, 4, 5, 6}},
    {"1 bit", MONO, 2, 1, {0xA0, 0x60}, {255, 0, 255, 0, 255, 255}},
    {"1 bit, padded rows", MONO, 2, 4, {0xA0, 0xEE, 0xEE, 0xEE, 0x60, 0xEE, 0xEE, 0xEE}, {255, 0, 255, 0, 255, 255}},
    {"1 bit, upward flow", MONO, 2, -2, {0x60, 0xEE, 0xA0, 0xEE}, {255, 0, 255, 0, 255, 255}},
    {"2 bits", FT_PIXEL_MODE_GRAY2, 4, 1, {0xD0, 0x3C}, {255, 85, 0, 0, 255, 255}},
    {"4 bits", FT_PIXEL_MODE_GRAY4, 16, 2, {0xF5, 0x00, 0x0F, 0xF0}, {255, 85, 0, 0, 255, 255}},
};

class GlyphTextureBitmap : public ::testing::TestWithParam<BitmapCase> {};

TEST_P(GlyphTextureBitmap, KeepsTightlyPackedEightBitRowsTopFirst) {
    ScopedFreeType freetype;  // converting the low-bit modes needs the library
    BitmapCase c = GetParam();
    FT_Bitmap bitmap{};
    bitmap.width = 3;
    bitmap.rows = 2;
    bitmap.pitch = c.pitch;
    bitmap.pixel_mode = c.pixelMode;
    bitmap.num_grays = c.numGrays;
    bitmap.buffer = c.memory.data();

    GlyphTexture texture(bitmap, "test.ttf");
    EXPECT_EQ(texture.width, 3);
    EXPECT_EQ(texture.height, 2);
    EXPECT_EQ(texture.channels, 1);
    EXPECT_EQ(texture.numBytes, 6);
    EXPECT_FALSE(texture.loaded);
    EXPECT_FALSE(texture.autoRelease);
    EXPECT_TRUE(texture.storeData);
    EXPECT_TRUE(texture.useMipmaps);
    ASSERT_NE(texture.data, nullptr);
    EXPECT_EQ(Bytes(texture.data, texture.data + 6), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GlyphTextureBitmap, ::testing::ValuesIn(kBitmaps));

TEST(GlyphTexture, ColourBitmapsAreAFatalErrorNamingTheFont) {
    ScopedFreeType freetype;
    Bytes memory(3 * 2 * 4, 0x80);
    for (unsigned char mode : {FT_PIXEL_MODE_BGRA, FT_PIXEL_MODE_LCD, FT_PIXEL_MODE_LCD_V}) {
        FT_Bitmap bitmap{};
        bitmap.width = 3;
        bitmap.rows = 2;
        bitmap.pitch = 12;
        bitmap.pixel_mode = mode;
        bitmap.buffer = memory.data();
        FatalCatcher catcher;
        try {
            GlyphTexture texture(bitmap, "emoji.ttf");
            ADD_FAILURE() << "pixel mode " << int(mode) << " was taken as grey";
        } catch (const FatalError& e) {
            EXPECT_EQ(std::string(e.what()), "Font \"emoji.ttf\": glyph bitmaps in colour cannot be drawn as text");
        }
    }
}

TEST(GlyphTexture, EmptyBitmapWithoutBufferHasNoPixels) {
    FT_Bitmap bitmap{};  // what FreeType renders for a space: 0 x 0, no buffer
    GlyphTexture texture(bitmap, "test.ttf");
    EXPECT_EQ(texture.width, 0);
    EXPECT_EQ(texture.height, 0);
    EXPECT_EQ(texture.data, nullptr);
}

TEST(Font, UnreadableFileIsAnErrorNamingThePath) {
    ScopedFreeType freetype;
    const std::string path = "/nonexistent/NoSuchFont.ttf";
    Log::throwOnError = true;
    {
        FatalCatcher catcher;
        try {
            Font font(path, 24, false);
            ADD_FAILURE() << "the font opened a missing file";
        } catch (const FatalError& e) {
            EXPECT_EQ(std::string(e.what()), "Couldn't load font: " + path);
        }
    }
    // Where the error does not stop the program, the font serves nothing.
    Log::throwOnError = false;
    Font font(path, 24, false);
    EXPECT_EQ(font.face, nullptr);
    EXPECT_EQ(font.getTextureForChar(L'A'), nullptr);
    EXPECT_EQ(font.getMeshInterfaceForChar(L'A'), nullptr);
    EXPECT_TRUE(font.meshes.empty());
    EXPECT_TRUE(font.textures.empty());
}

// A face that FreeType cannot set at the font's size (a bitmap font without a strike of
// that size), or a character it cannot render at that size, stops the program with a line
// naming the font and the size, whichever way the character is asked for.
TEST(FontDeathTest, ASizeTheFaceCannotTakeIsAFatalErrorNamingTheFontAndTheSize) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScopedFreeType freetype;
    TempDir dir;
    const std::string bitmapFont = dir.file("tamboro-test-13.bdf");
    velk::test::writeWholeFile(bitmapFont,
                               velk::test::bdfFont(13, {{"F", 'F', {"1111111", "1100000", "1111100", "1100000"}}}));
    // Patterns: the death test runs this test again in a process of its own, which
    // writes its font in a folder of its own.
    const struct {
        std::string path;
        int size;
        std::string fatal;
    } table[] = {
        {bitmapFont, 16,
         "^fatal: Font \"/[^\"]*/tamboro-test-13\\.bdf\": no face at 16 px \\(FreeType error 0x17\\)\n$"},
        // The largest size FreeType takes; the glyph's bitmap would not fit its rasteriser.
        {velk::test::engineFontPath(), 65535,
         "^fatal: Font \"/[^\"]*/OpenSans-Regular\\.ttf\": character U\\+0046 cannot be rendered at 65535 px "
         "\\(FreeType error 0x62\\)\n$"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.path + " at " + std::to_string(row.size));
        Font font(row.path, row.size, false);
        ASSERT_NE(font.face, nullptr);
        EXPECT_EXIT(font.getTextureForChar(L'F'), ::testing::ExitedWithCode(2), row.fatal);
        EXPECT_EXIT(font.getMeshInterfaceForChar(L'F'), ::testing::ExitedWithCode(2), row.fatal);
    }
}

TEST(Font, OpensTheStagedEngineFont) {
    ScopedFreeType freetype;
    Font font(velk::test::engineFontPath(), 24, true);
    ASSERT_NE(font.face, nullptr);
    EXPECT_EQ(font.size, 24);
    EXPECT_FLOAT_EQ(font.lineSpacing, 1.2f);
    EXPECT_TRUE(font.autoRelease);
    EXPECT_STREQ(font.face->family_name, "Open Sans");
}

}  // namespace
