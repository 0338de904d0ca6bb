// Text labels: which characters a label places (breaking at characters or between
// words) with fixed character widths and advances, the glyph elements' places and pool,
// the references on the text shader, and the glyphs drawn in the text colour inside the
// label's box, on whole pixels wherever the label lies, also from a bitmap font; thin
// glyphs inked, spaces blank; a font that cannot take its size stops the measuring.
#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Glyph.h"
#include "engine/graphics/GlyphTexture.h"
#include "engine/graphics/shader/ComponentShaderText.h"
#include "engine/graphics/shader/ShaderComponentText.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIGlyph.h"

#include "UITestSupport.h"
#include "graphics/FontTestSupport.h"
#include "graphics/OffscreenTarget.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using velk::test::LayerTest;

namespace {

constexpr int FONT_SIZE = 24;

class LabelTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        freetype = std::make_unique<velk::test::ScopedFreeType>();
        font = new Font(velk::test::engineFontPath(), FONT_SIZE, false);
        textShader = new ComponentShaderText();
        ++textShader->referenceCount;  // the test's own, so the count can be read at the end
    }
    void TearDown() override {
        delete layer;  // the labels, giving back their glyphs before the font goes
        layer = nullptr;
        delete font;
        freetype.reset();
        textShader->release();
        LayerTest::TearDown();
    }

    // Every character of chars advances px pixels (the font's cached glyph is changed).
    void setAdvance(const std::wstring& chars, float px) {
        for (wchar_t c : chars) font->getMeshInterfaceForChar(c)->advance.x = std::lround(px * 64.f);
    }

    // A label of the given width in the layer; fixed widths unless measure is empty.
    TextLabel* label(float width, bool fixedMeasure = true) {
        auto* l = new TextLabel(world, font, textShader, width);
        if (fixedMeasure) l->measureChar = [](wchar_t c) { return c == L' ' ? 0.f : 10.f; };
        return l;
    }

    // An automatic label in the layer at (x, y), showing text in red, blended as a screen does.
    TextLabel* redLabel(float x, float y, const std::wstring& text) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        textShader->textComponent->setColor(1.f, 0.f, 0.f);
        TextLabel* l = label(-1.f, false);
        layer->addChild(l);
        l->translatePhysical(x, y, 0.f, false);
        l->setText(text);
        return l;
    }

    std::unique_ptr<velk::test::ScopedFreeType> freetype;
    Font* font = nullptr;
    ComponentShaderText* textShader = nullptr;
};

struct Row {
    const char* what;
    int wrapMode;
    float width;       // given to the label; -1 automatic
    float advance;     // of every character but the space
    float spaceAdvance;
    std::wstring text;
    std::wstring rendered;
    std::wstring rest;
    float lineWidth;
};

TEST_F(LabelTest, PlacesWhatFitsByCharacterOrByWord) {
    const int CH = TextLabel::CHARACTER, WD = TextLabel::WORD;
    const Row rows[] = {
        // Each character is inked 10 pixels wide (a space 0).
        {"width 100, advance 12: the ninth would need 96 + 10", CH, 100.f, 12.f, 12.f, L"ABCDEFGHIJ", L"ABCDEFGH",
         L"IJ", 96.f},
        {"a line break ends the line", CH, 100.f, 12.f, 12.f, L"AB\nCD", L"AB\n", L"CD", 24.f},
        {"empty", CH, 100.f, 12.f, 12.f, L"", L"", L"", 0.f},
        {"automatic: all up to the line break", CH, -1.f, 12.f, 12.f, L"ABCDEFGHIJKL\nX", L"ABCDEFGHIJKL\n", L"X",
         144.f},
        {"a space fits a full line while it is not overfull", CH, 96.f, 12.f, 12.f, L"ABCDEFGH  I", L"ABCDEFGH ",
         L" I", 108.f},
        {"exact advances add up, the glyphs' widths are whole pixels", CH, -1.f, 12.5f, 12.5f, L"ABC", L"ABC", L"",
         37.5f},
        {"words: the second fits exactly, the third not", WD, 50.f, 10.f, 10.f, L"ab cd ef", L"ab cd \n", L"ef",
         60.f},
        {"one word", WD, 50.f, 10.f, 10.f, L"ab", L"ab", L"", 20.f},
        {"two words, no space after the last", WD, 50.f, 10.f, 10.f, L"ab cd", L"ab cd", L"", 50.f},
        {"a leading space", WD, 50.f, 10.f, 10.f, L" ab", L" ab", L"", 30.f},
        {"two spaces in a row", WD, 50.f, 10.f, 10.f, L"a  b", L"a  b", L"", 40.f},
        {"a trailing space", WD, 50.f, 10.f, 10.f, L"ab ", L"ab ", L"", 30.f},
        {"automatic words", WD, -1.f, 10.f, 10.f, L"ab cd ef gh", L"ab cd ef gh", L"", 110.f},
        {"a first word too long", WD, 50.f, 10.f, 10.f, L"abcdef gh", L"\n", L"abcdef gh", 0.f},
        {"an unknown wrap mode places nothing", 7, -1.f, 10.f, 10.f, L"ab", L"", L"ab", 0.f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        setAdvance(L"ABCDEFGHIJKLXabcdefgh", row.advance);
        setAdvance(L" ", row.spaceAdvance);
        TextLabel* l = label(row.width);
        l->wrapMode = row.wrapMode;
        layer->addChild(l);
        l->setText(row.text);

        EXPECT_EQ(l->renderedText, row.rendered);
        EXPECT_EQ(l->textThatDidNotFit, row.rest);
        EXPECT_FLOAT_EQ(l->lineWidth, row.lineWidth);
        EXPECT_EQ(l->text, row.text);
        EXPECT_FALSE(l->textDirty);
        std::wstring shown;
        for (UIGlyph* g : l->glyphs) shown += g->glyph->character;
        std::wstring placed = row.rendered;
        if (!placed.empty() && placed.back() == L'\n') placed.pop_back();
        EXPECT_EQ(shown, placed);
        ASSERT_EQ(l->childElements().size(), l->glyphs.size());

        // Laid out left to right by whole-pixel advances, on the label's bottom edge.
        ASSERT_TRUE(settle());
        float x = 0.f;
        for (UIGlyph* g : l->glyphs) {
            EXPECT_EQ(g->parents.front()->translationVector, glm::vec3(x, 0.f, 0.f));
            x += std::trunc(g->glyph->character == L' ' ? row.spaceAdvance : row.advance);
        }
        EXPECT_FLOAT_EQ(l->getHeight(), FONT_SIZE * 1.2f);
        if (row.width < 0.f) {
            EXPECT_FLOAT_EQ(l->getWidth(), row.lineWidth);
        }

        layer->removeChild(l);
        delete l;
    }

    // Centred in a label 100 wide, the glyphs are centred as the row of their whole
    // pixel widths (36), not of the exact advances (37.5).
    setAdvance(L"ABC", 12.5f);
    TextLabel* centred = label(100.f);
    centred->horizontalAlignment = LinearLayout::CENTER;
    layer->addChild(centred);
    centred->setText(L"ABC");
    ASSERT_TRUE(settle());
    EXPECT_FLOAT_EQ(centred->glyphs[0]->parents.front()->translationVector.x, 32.f);
}

TEST_F(LabelTest, ARatioLabelSetBeforeItHasAParentPlacesOnlyZeroWidths) {
    setAdvance(L"AB ", 12.f);
    TextLabel* l = label(0.5f);
    l->setText(L" AB");
    EXPECT_EQ(l->renderedText, L" ");
    EXPECT_EQ(l->textThatDidNotFit, L"AB");
    layer->addChild(l);
    ASSERT_TRUE(settle());
    EXPECT_FLOAT_EQ(l->getWidth(), 200.f);
    EXPECT_EQ(l->renderedText, L" ") << "not placed again";
    l->setText(L" AB");
    EXPECT_EQ(l->renderedText, L" AB");
}

TEST_F(LabelTest, GlyphElementsArePooledAndGiveBackTheShaderWhenTheLabelGoes) {
    TextLabel* l = label(-1.f);
    TextLabel* other = label(-1.f);
    layer->addChild(l);
    layer->addChild(other);
    l->setText(L"ABCDEFGH");
    other->setText(L"xyz");
    const std::vector<UIGlyph*> first = l->glyphs;
    EXPECT_EQ(textShader->referenceCount, 1 + 8 + 3);

    l->setText(L"12345");
    ASSERT_EQ(l->glyphs.size(), 5u);
    ASSERT_EQ(l->unusedGlyphs.size(), 3u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(l->glyphs[i], first[i]) << "the last removed is reused first";
        EXPECT_EQ(l->glyphs[i]->glyph->character, L"12345"[i]);
        EXPECT_EQ(l->glyphs[i]->character, L"ABCDE"[i]) << "the element keeps its first character";
    }
    EXPECT_EQ(l->unusedGlyphs, (std::vector<UIGlyph*>{first[7], first[6], first[5]}));
    EXPECT_EQ(l->childElements().size(), 5u);
    EXPECT_EQ(textShader->referenceCount, 1 + 8 + 3) << "no element made or lost";
    // Glyphs are counted by the elements showing them, pooled ones included; the font
    // keeps them either way.
    EXPECT_EQ(font->getMeshInterfaceForChar(L'A')->referenceCount, 0);
    Glyph* h = font->getMeshInterfaceForChar(L'H');
    EXPECT_EQ(h->referenceCount, 1);

    layer->removeChild(l);
    delete l;
    EXPECT_EQ(textShader->referenceCount, 1 + 3) << "the pooled elements went with the label";
    EXPECT_EQ(h->referenceCount, 0);
    other->setText(L"");
    layer->removeChild(other);
    delete other;
    EXPECT_EQ(textShader->referenceCount, 1);
}

TEST_F(LabelTest, GlyphsAreDrawnInTheTextColourInsideTheLabel) {
    width = 128.f;
    height = 96.f;
    velk::test::OffscreenTarget target(128, 96);
    TextLabel* l = redLabel(10.f, 30.f, L"HIH");
    ASSERT_EQ(l->glyphs.size(), 3u);
    ASSERT_TRUE(settle());

    auto draw = [&] {
        MatrixStack stack;
        RenderOptions options;
        return target.draw(layer, &stack, &options);
    };
    const velk::test::Bytes pixels = draw();
    const float x1 = 10.f + l->lineWidth;
    const float y1 = 30.f + FONT_SIZE * 1.2f;
    int inked = 0;
    int full = 0;
    int outside = 0;
    int offColour = 0;
    for (unsigned y = 0; y < 96; ++y) {
        for (unsigned x = 0; x < 128; ++x) {
            const velk::test::Bytes p = target.pixel(pixels, x, y);
            if (p == velk::test::Bytes{0, 0, 0, 0}) continue;
            ++inked;
            if (p[0] == 255) ++full;
            if (x < 10 || x + 1 > x1 || y < 30 || y + 1 > y1) ++outside;
            if (p[1] != 0 || p[2] != 0) ++offColour;
        }
    }
    EXPECT_GT(inked, 150);
    EXPECT_GT(full, 100) << "the stems of H and I are fully covered";
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(offColour, 0);

    // Unloaded and loaded again (new GL objects), the text draws the same.
    l->unload();
    l->load();
    EXPECT_EQ(draw(), pixels);

    // Layouts place labels at fractions of a pixel (a line is 1.2 font sizes high, and
    // centring halves). The glyphs still land on whole pixels, drawn as at the nearest
    // whole place: half-way, the bitmap's rows would be sampled on their edges and come
    // out shifted by one, the first row wrapped round to the bottom.
    for (float fraction : {0.5f, 0.500031f, 0.25f, 0.75f}) {
        for (float y = 30.f; y < 34.f; y += 1.f) {
            SCOPED_TRACE(testing::Message() << "at " << 10.f + fraction << ", " << y + fraction);
            l->translatePhysical(std::round(10.f + fraction), std::round(y + fraction), 0.f, false);
            ASSERT_TRUE(settle());
            const velk::test::Bytes whole = draw();
            l->translatePhysical(10.f + fraction, y + fraction, 0.f, false);
            ASSERT_TRUE(settle());
            EXPECT_EQ(draw(), whole);
        }
    }
}

// A bitmap font (1 bit a pixel, as BDF and PCF fonts and embedded mono strikes come)
// draws its glyphs exactly, each set bit a fully covered pixel.
TEST_F(LabelTest, ABitmapFontDrawsItsGlyphsBitForBit) {
    // Two glyphs 7 pixels wide (rows of one byte, not seven) on a 16-pixel font.
    const std::vector<std::string> F = {"1111111", "1100000", "1100000", "1111100", "1100000", "1100000",
                                        "1100000", "1100000", "1100000", "1100000", "1100000", "1100000"};
    const std::vector<std::string> L = {"110", "110", "110", "110", "110", "110",
                                        "110", "110", "110", "110", "111", "111"};
    velk::test::TempDir dir;
    const std::string path = dir.file("tamboro-test-16.bdf");
    velk::test::writeWholeFile(path, velk::test::bdfFont(16, {{"F", 'F', F}, {"L", 'L', L}}));
    delete font;
    font = new Font(path, 16, false);
    ASSERT_NE(font->face, nullptr);
    ASSERT_EQ(font->getTextureForChar(L'F')->numBytes, 7 * 12);

    width = 64.f;
    height = 32.f;
    velk::test::OffscreenTarget target(64, 32);
    redLabel(5.f, 3.f, L"FL");
    ASSERT_TRUE(settle());
    MatrixStack stack;
    RenderOptions options;
    const velk::test::Bytes pixels = target.draw(layer, &stack, &options);

    // What is drawn, top row first, within the box of every inked pixel; each one red.
    unsigned left = 64, right = 0, bottom = 32, top = 0;
    for (unsigned y = 0; y < 32; ++y) {
        for (unsigned x = 0; x < 64; ++x) {
            const velk::test::Bytes p = target.pixel(pixels, x, y);
            if (p == velk::test::Bytes{0, 0, 0, 0}) continue;
            EXPECT_EQ(p, (velk::test::Bytes{255, 0, 0, 255})) << "at " << x << ", " << y;
            left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
        }
    }
    ASSERT_LE(left, right) << "nothing was drawn";
    std::vector<std::string> drawn;
    for (unsigned y = top + 1; y-- > bottom;) {
        std::string row;
        for (unsigned x = left; x <= right; ++x) row += target.pixel(pixels, x, y)[3] != 0 ? '1' : '0';
        drawn.push_back(row);
    }
    // F, then L one advance (8 pixels) on: the two side by side with a one-pixel gap.
    std::vector<std::string> expected;
    for (size_t row = 0; row < F.size(); ++row) expected.push_back(F[row] + "0" + L[row]);
    EXPECT_EQ(drawn, expected);
}

// Measuring goes through the font as drawing does: a font that FreeType cannot set at its
// size (a bitmap font without a strike of that size) stops the program there too.
TEST_F(LabelTest, MeasuringWithAFontThatCannotTakeItsSizeIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    velk::test::TempDir dir;
    const std::string path = dir.file("tamboro-test-13.bdf");
    velk::test::writeWholeFile(path, velk::test::bdfFont(13, {{"F", 'F', {"1111111", "1100000", "1111100"}}}));
    delete font;
    font = new Font(path, 16, false);
    TextLabel* l = label(100.f, false);
    layer->addChild(l);
    // The death test's own process writes a font of its own, in a folder of its own.
    EXPECT_EXIT(l->measure(L'F'), ::testing::ExitedWithCode(2),
                "^fatal: Font \"/[^\"]*/tamboro-test-13\\.bdf\": no face at 16 px \\(FreeType error 0x17\\)\n$");
}

TEST_F(LabelTest, ThinGlyphsAreInkedAndSpacesLeaveNothing) {
    width = 128.f;
    height = 96.f;
    velk::test::OffscreenTarget target(128, 96);
    TextLabel* l = redLabel(10.f, 30.f, L"");
    const struct {
        std::wstring text;
        bool inked;
    } rows[] = {{L"-", true}, {L"_", true}, {L"|", true}, {L".", true}, {L" ", false}, {L"   ", false}, {L"- .", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "\"" << std::string(row.text.begin(), row.text.end()) << "\"");
        l->setText(row.text);
        ASSERT_TRUE(settle());
        MatrixStack stack;
        RenderOptions options;
        const velk::test::Bytes pixels = target.draw(layer, &stack, &options);
        int inked = 0;
        for (unsigned y = 0; y < 96; ++y) {
            for (unsigned x = 0; x < 128; ++x) {
                if (target.pixel(pixels, x, y) != velk::test::Bytes{0, 0, 0, 0}) ++inked;
            }
        }
        EXPECT_EQ(inked > 0, row.inked) << inked << " pixels inked";
        // The glyph meshes are the font's, shared by every label: all still shown.
        for (UIGlyph* element : l->glyphs) EXPECT_TRUE(element->glyph->visible);
    }
}

}  // namespace
