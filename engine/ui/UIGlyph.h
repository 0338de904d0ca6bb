// UIGlyph.h: the interface element that shows one character of a text label: a glyph
// mesh of a Font hung directly in the element's contents (no wrapper, so it is no child
// element), its pen position at the element's origin, drawn with the label's text
// shader. Depends on NodeUI, NodeShadable, Glyph, Shader and RenderOptions.
// Never mouse-enabled; boxSizing 0, no margins or paddings; content width the glyph's
// advance in whole pixels, content height its vertical advance (0 for horizontal text).
#pragma once

#include "engine/graphics/shader/NodeShadable.h"
#include "engine/ui/NodeUI.h"

class Glyph;

class UIGlyph : public NodeUI, public NodeShadable {
public:
    // The character the element was made for (kept when the element is reused).
    wchar_t character;
    // Owned by the font's cache; the element holds one count on it while it shows it.
    Glyph* glyph = nullptr;

    // Takes one reference on shader.
    UIGlyph(BulletWorld* world, Glyph* glyph, Shader* shader, wchar_t character);

    // Shows glyph in place of the previous one, sized by its advance.
    void setGlyph(Glyph* glyph);
    // Draws the element with the pass's override shader, else its own (the background
    // applies its own shader), its origin moved to the nearest whole unit so the bitmap
    // lies on whole pixels, and puts the pass's shader back. A glyph without ink (a
    // space) covers no pixel and is not drawn.
    void render(MatrixStack* stack, RenderOptions* options) override;
};
