/*
 * Turns a FreeType bitmap into tightly packed 8-bit coverage. Grey bitmaps are copied row by row.
 * Bitmaps of lower depth are first converted to grey with FT_Bitmap_Convert, and their levels are
 * stretched to 0..255. Any other mode stops the program. load then uploads the kept bytes as a
 * single red channel.
 */
#include "engine/graphics/GlyphTexture.h"

#include "engine/core/Log.h"
#include "engine/core/Velk.h"

#include FT_BITMAP_H

#include <cstring>

namespace {

bool isColour(unsigned char pixelMode) {
    return pixelMode == FT_PIXEL_MODE_BGRA || pixelMode == FT_PIXEL_MODE_LCD || pixelMode == FT_PIXEL_MODE_LCD_V;
}

}  // namespace

GlyphTexture::GlyphTexture(const FT_Bitmap& bitmap, const std::string& fontName) : Texture("", true, false, true) {
    width = static_cast<int>(bitmap.width);
    height = static_cast<int>(bitmap.rows);
    channels = 1;
    numPixels = width * height;
    numBytes = numPixels;
    // An empty bitmap (a space) has no buffer at all.
    if (numBytes <= 0 || bitmap.buffer == nullptr) return;

    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_GRAY:
        keepRows(bitmap, 255);
        return;
    case FT_PIXEL_MODE_MONO:
    case FT_PIXEL_MODE_GRAY2:
    case FT_PIXEL_MODE_GRAY4: {
        // Bitmap fonts come 1 bit a pixel: their rows are width / 8 bytes, not width.
        FT_Bitmap grey;
        FT_Bitmap_Init(&grey);
        if (FT_Bitmap_Convert(velk::freetypeLibrary, &bitmap, &grey, 1) != 0) {
            FT_Bitmap_Done(velk::freetypeLibrary, &grey);
            velk::fatal("Font \"" + fontName + "\": a glyph bitmap could not be converted to grey");
        }
        // num_grays counts levels, so the top level is one less: a converted mono bitmap has 2
        // levels, so its level 1 is stretched to 255.
        keepRows(grey, grey.num_grays > 1 ? grey.num_grays - 1u : 1u);
        FT_Bitmap_Done(velk::freetypeLibrary, &grey);
        return;
    }
    default:
        velk::fatal("Font \"" + fontName + "\": glyph bitmaps " +
                    (isColour(bitmap.pixel_mode) ? "in colour" : "of pixel mode " + std::to_string(bitmap.pixel_mode)) +
                    " cannot be drawn as text");
    }
}

void GlyphTexture::keepRows(const FT_Bitmap& grey, unsigned maxLevel) {
    auto* pixels = new unsigned char[static_cast<size_t>(numBytes)];
    // Rows may be padded past the width, and a negative pitch means the top row lies last.
    const long pitch = grey.pitch;
    const unsigned char* top = grey.buffer;
    // Example: a pitch of -4 with 3 rows moves the start 8 bytes on, to the top row stored last;
    // adding row * pitch then steps back one row each time.
    if (pitch < 0) top -= pitch * static_cast<long>(height - 1);
    for (int row = 0; row < height; ++row) {
        unsigned char* out = pixels + static_cast<size_t>(row) * width;
        std::memcpy(out, top + row * pitch, static_cast<size_t>(width));
        if (maxLevel != 255) {
            // Example: level 1 with a maxLevel of 3 becomes 1 * 255 / 3 = 85.
            for (int x = 0; x < width; ++x) out[x] = static_cast<unsigned char>(out[x] * 255u / maxLevel);
        }
    }
    adoptData(pixels, PixelSource::Heap);
}

void GlyphTexture::load() {
    if (!loaded) {
        // Rows of width bytes need not be multiples of 4, so unpacking uses alignment 1 and sets
        // the default of 4 back afterwards.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glGenTextures(1, &textureId);
        glBindTexture(GL_TEXTURE_2D, textureId);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, data);
        glGenerateMipmap(GL_TEXTURE_2D);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    loaded = true;
}
