#include "engine/graphics/GlyphTexture.h"

#include <cstdlib>
#include <cstring>

GlyphTexture::GlyphTexture(const FT_Bitmap& bitmap) : Texture("", true, false, true) {
    width = static_cast<int>(bitmap.width);
    height = static_cast<int>(bitmap.rows);
    channels = 1;
    numPixels = width * height;
    numBytes = numPixels;
    // An empty bitmap (a space) has no buffer at all. Rows may be padded past the width,
    // and a negative pitch means the top row lies last in memory.
    if (numBytes > 0 && bitmap.buffer != nullptr) {
        auto* pixels = new unsigned char[static_cast<size_t>(numBytes)];
        const long pitch = bitmap.pitch;
        const unsigned char* top = bitmap.buffer;
        if (pitch < 0) top -= pitch * static_cast<long>(height - 1);
        for (int row = 0; row < height; ++row) {
            std::memcpy(pixels + static_cast<size_t>(row) * width, top + row * pitch, static_cast<size_t>(width));
        }
        adoptData(pixels, PixelSource::Heap);
    }
}

void GlyphTexture::load() {
    if (!loaded) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glGenTextures(1, &textureId);
        glBindTexture(GL_TEXTURE_2D, textureId);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, data);
        glGenerateMipmap(GL_TEXTURE_2D);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    loaded = true;
}
