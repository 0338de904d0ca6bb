// GlyphTexture.h: one character's anti-aliased coverage, as FreeType rendered it, in an
// 8-bit single-channel GL texture (top row first). Keeps its pixels, so it can be
// unloaded and uploaded again. Depends on Texture and FreeType.
#pragma once

#include "engine/graphics/Texture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

// Owned by its Font; auto-release off, so releasing it never deletes it.
class GlyphTexture : public Texture {
public:
    // Copies the bitmap's rows (by its pitch) into tightly packed bytes; not loaded.
    explicit GlyphTexture(const FT_Bitmap& bitmap);

    // Uploads the kept pixels as GL_R8 with mipmaps.
    void load() override;
};
