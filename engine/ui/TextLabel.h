// TextLabel.h: one line of wide text in the interface: a horizontal linear layout whose
// children are one UIGlyph element per placed character, drawn with a text shader.
// Depends on HorizontalLinearLayout, UIGlyph, Font, Glyph, Shader, StringUtils and
// FreeType (measuring).
//
// The label places as many characters as fit into its content width (breaking after any
// character, or only between words), stops at a line break, and keeps both the text it
// shows (renderedText) and the rest (textThatDidNotFit). A negative width makes an
// automatic label that cuts only at a line break and is as wide as its text. Its height
// is one line: the font's size times its line spacing. The glyph elements of a previous
// text wait in a pool for reuse; the label deletes the pooled ones when it goes.
#pragma once

#include "engine/ui/HorizontalLinearLayout.h"

#include <functional>
#include <string>
#include <vector>

class Font;
class Glyph;
class Shader;
class UIGlyph;

class TextLabel : public HorizontalLinearLayout {
public:
    enum WrapMode { CHARACTER = 0, WORD = 1 };

    // Not owned, no reference taken.
    Font* font;
    // Handed to every glyph element, each of which holds a reference.
    Shader* textShader;
    // The sum of the placed glyphs' exact advances, in pixels.
    float lineWidth = 0.f;
    // The placed glyph elements in text order (also the label's child elements).
    std::vector<UIGlyph*> glyphs;
    // Glyph elements kept for reuse, the last removed reused first; owned by the label.
    std::vector<UIGlyph*> unusedGlyphs;
    // The characters placed, plus a line break when a line break or a word that did not
    // fit ended the line.
    std::wstring renderedText;
    // The text from the first character not placed; empty when all was placed.
    std::wstring textThatDidNotFit;
    int wrapMode = CHARACTER;
    std::wstring text;
    bool textDirty = false;
    // The width that decides whether a character fits: by default (empty) the width of
    // its bitmap as the font renders it. Tests put in fixed widths.
    std::function<float(wchar_t)> measureChar;

    // width: below 0 automatic, up to 1.00001 a ratio of the parent's content width
    // (measured once the label has a parent), else pixels.
    TextLabel(BulletWorld* world, Font* font, Shader* textShader, float width);
    // Deletes the pooled glyph elements (the placed ones go with the tree), giving back
    // their references on the text shader.
    ~TextLabel() override;

    // Replaces the text and places it at once.
    void setText(const std::wstring& text);
    // Places the text after the glyphs already placed; see the wrap modes.
    void updateText();
    // Moves the placed glyph elements to the pool; nothing is placed afterwards.
    void clearGlyphs();
    void appendGlyph(wchar_t c);
    // A pooled element showing glyph, or a new one.
    UIGlyph* getUIGlyph(wchar_t c, Glyph* glyph);
    // The width with which c must fit (see measureChar).
    float measure(wchar_t c);

    // lineWidth.
    float autoWidth() override;
    // One line: the font's size times its line spacing.
    float autoHeight() override;
    // Places a dirty text, lays the glyphs out, then as any element.
    void update(Step* step) override;
    // Without depth testing.
    void render(MatrixStack* stack, RenderOptions* options) override;
    // Font, text shader, then the element; the glyphs are pointed at the text shader
    // again (a reloaded glyph mesh has a new vertex array).
    void load() override;
    void unload() override;

private:
    void placeCharacters();
    void placeWords();
};
