// GlyphTexture.h: one character's coverage, as FreeType rendered it, in an 8-bit
// single-channel GL texture (top row first). Keeps its pixels, so it can be unloaded and
// uploaded again. Depends on Texture, Log (the fatal stop) and FreeType (Velk.h).
#pragma once

#include "engine/graphics/Texture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

// Owned by its Font; auto-release off, so releasing it never deletes it.
class GlyphTexture : public Texture {
public:
    // Copies the bitmap's rows (by its pitch) into tightly packed bytes; not loaded.
    // Bitmaps of fewer bits per pixel (bitmap fonts, embedded mono strikes) are converted
    // to 8-bit grey with their levels spread over 0 to 255, which needs
    // velk::freetypeLibrary; a colour bitmap is a fatal error naming fontName.
    GlyphTexture(const FT_Bitmap& bitmap, const std::string& fontName);

    // Uploads the kept pixels as GL_R8 with mipmaps.
    void load() override;

private:
    // Packs the rows of an 8-bit bitmap whose levels run from 0 to maxLevel.
    void keepRows(const FT_Bitmap& grey, unsigned maxLevel);
};
