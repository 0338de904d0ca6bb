// Glyph.h: one character as a quad in pixels (pen on the baseline at the origin, y up)
// textured with its GlyphTexture, with the character's FreeType metrics.
// Depends on MeshInterface and FreeType.
#pragma once

#include "engine/graphics/MeshInterface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

// Owned by its Font; auto-release off, so releasing it never deletes it.
class Glyph : public MeshInterface {
public:
    FT_Vector advance;         // pen advance after the character, 1/64 pixel
    FT_Glyph_Metrics metrics;  // 1/64 pixel
    wchar_t character;

    // The slot must hold the character rendered at the font's size. Loaded at once.
    Glyph(FT_GlyphSlot slot, wchar_t character);
};
