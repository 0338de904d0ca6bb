/*
 * Lays out one line of text as glyph elements drawn from a pool. setText moves the placed glyphs
 * to the pool, stores the new text and places it at once through updateText. updateText picks
 * character or word placement by wrapMode, stopping where the next piece would overflow the
 * content width, and leaves the unplaced remainder in textThatDidNotFit. lineWidth adds up the
 * placed glyphs' advances and serves as the automatic width. update re-places a dirty text and
 * lays out the children; load and unload carry the font and the text shader along with the tree.
 */
#include "engine/ui/TextLabel.h"

#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Glyph.h"
#include "engine/graphics/shader/Shader.h"
#include "engine/ui/UIGlyph.h"

#include <GL/glew.h>

TextLabel::TextLabel(BulletWorld* world, Font* font, Shader* textShader, float width)
    : HorizontalLinearLayout(world), font(font), textShader(textShader) {
    setHeight(static_cast<float>(font->size) * font->lineSpacing);
    setWidth(width);
}

TextLabel::~TextLabel() {
    for (UIGlyph* pooled : unusedGlyphs) delete pooled;
    unusedGlyphs.clear();
}

void TextLabel::setText(const std::wstring& newText) {
    clearGlyphs();
    // The new glyph elements have no positions yet; update lays them out while this flag is set.
    layoutDirty = true;
    text = newText;
    textDirty = true;
    updateText();
}

float TextLabel::measure(wchar_t c) {
    if (measureChar) return measureChar(c);
    // Without a face nothing can be measured, so every character counts as 0 wide and fits.
    if (font->face == nullptr) return 0.f;
    font->renderChar(c);
    // Measured by the inked bitmap, not by the advance that appendGlyph adds to lineWidth, so the
    // two widths can differ.
    return static_cast<float>(font->face->glyph->bitmap.width);
}

void TextLabel::updateText() {
    switch (wrapMode) {
        case CHARACTER:
            placeCharacters();
            break;
        case WORD:
            placeWords();
            break;
        default:
            // Any other mode places nothing: the whole text counts as not fitted.
            textThatDidNotFit = text;
    }
    textDirty = false;
}

void TextLabel::placeCharacters() {
    const bool cuts = width.type != UIUnit::AUTO;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == L'\n') {
            renderedText += L'\n';
            ++i;
            // The line break goes into renderedText but gets no glyph element; everything after it
            // is left for textThatDidNotFit.
            break;
        }
        // A character fits while its inked part does.
        if (cuts && lineWidth + measure(text[i]) > getWidth(false, false)) break;
        appendGlyph(text[i]);
        ++i;
    }
    // E.g. text "abc" with only "ab" fitting ends with i at 2, so textThatDidNotFit is "c".
    textThatDidNotFit = text.substr(i);
}

void TextLabel::placeWords() {
    const bool cuts = width.type != UIUnit::AUTO;
    size_t count = 0;  // characters of the text placed so far
    // Each word is placed whole or not at all; the first word that overflows ends the line with a
    // line break in renderedText.
    for (const std::wstring& word : StringUtils::split(text, ' ')) {
        float wordWidth = 0.f;
        for (wchar_t c : word) wordWidth += measure(c);
        if (cuts && lineWidth + wordWidth > getWidth(false, false)) {
            renderedText += L'\n';
            break;
        }
        for (wchar_t c : word) appendGlyph(c);
        // count is the offset into text, so the remainder can be cut right after the last placed
        // word and its space.
        count += word.size();
        // The space that followed the word in the text; the last word may have none.
        if (count < text.size() && text[count] == L' ') {
            appendGlyph(L' ');
            ++count;
        }
    }
    // E.g. "ab cd" with only "ab" fitting: count is 3 after the space, so "cd" remains.
    textThatDidNotFit = text.substr(count);
}

void TextLabel::clearGlyphs() {
    // Taken from the back, so the pool ends with the old text's first glyph and the next text
    // reuses elements in the old order. Each element leaves the tree but stays owned through the
    // pool.
    while (!glyphs.empty()) {
        UIGlyph* last = glyphs.back();
        removeChild(last);
        unusedGlyphs.push_back(last);
        glyphs.pop_back();
    }
    lineWidth = 0.f;
    renderedText.clear();
}

void TextLabel::appendGlyph(wchar_t c) {
    Glyph* glyph = font->getMeshInterfaceForChar(c);
    UIGlyph* element = getUIGlyph(c, glyph);
    glyphs.push_back(element);
    addChild(element);
    // The advance is in 1/64 pixels; a null glyph adds nothing to the width.
    if (glyph != nullptr) lineWidth += static_cast<float>(glyph->advance.x) * 0.015625f;  // 26.6 fixed point
    renderedText += c;
}

UIGlyph* TextLabel::getUIGlyph(wchar_t c, Glyph* glyph) {
    // A new element is made only when the pool is empty; otherwise the most recently pooled one is
    // pointed at the new glyph.
    if (unusedGlyphs.empty()) return new UIGlyph(world, glyph, textShader, c);
    UIGlyph* reused = unusedGlyphs.back();
    unusedGlyphs.pop_back();
    reused->setGlyph(glyph);
    return reused;
}

float TextLabel::autoWidth() { return lineWidth; }

float TextLabel::autoHeight() { return static_cast<float>(font->size) * font->lineSpacing; }

void TextLabel::update(Step* step) {
    if (textDirty) updateText();
    // Glyphs placed by setText get their positions here.
    if (layoutDirty) layoutChildren();
    updateMouse(step);
    updateFrame(step);
}

void TextLabel::render(MatrixStack* stack, RenderOptions* options) {
    // Switched off only if it was on, so the caller's depth-test state comes back exactly as it
    // was.
    const bool depthWasOn = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    if (depthWasOn) glDisable(GL_DEPTH_TEST);
    NodeUI::render(stack, options);
    if (depthWasOn) glEnable(GL_DEPTH_TEST);
}

void TextLabel::load() {
    font->load();
    textShader->load();
    NodeUI::load();
    // Only elements that have a glyph mesh are pointed at the shader again.
    for (UIGlyph* element : glyphs) {
        if (element->glyph != nullptr) element->glyph->configureDefaultVertexAttributes(textShader);
    }
}

void TextLabel::unload() {
    NodeUI::unload();
    textShader->unload();
    font->unload();
}
