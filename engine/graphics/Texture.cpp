/*
 * Manages 2D GL textures and the pixel buffers behind them. Pixels come from stb_image or from a
 * frame buffer read, and adoptData records which allocator made them so each buffer is freed the
 * matching way. load decodes only when no pixels are held, creates the GL name and uploads through
 * bufferData, then drops the pixels unless storeData is set; unload deletes only the GL name.
 * TextureSampler holds a counted reference to a texture and forwards loading to it.
 */
#include "engine/graphics/Texture.h"

#include "engine/core/Log.h"
#include "engine/graphics/FrameBufferInterface.h"
#include "engine/graphics/TgaWriter.h"

#include <GLFW/glfw3.h>
#include <stb_image.h>

#include <cassert>

GLenum velk::textureFormatForChannels(int channels) {
    switch (channels) {
        case 1: return GL_RED;
        case 2: return GL_RG;
        case 3: return GL_RGB;
        case 4: return GL_RGBA;
        default: velk::fatal("Invalid number of image channels");
    }
}

Texture::Texture(const std::string& src, bool storeData, bool autoRelease, bool useMipmaps)
    : NodeResource(autoRelease), src(src), storeData(storeData), useMipmaps(useMipmaps) {}

Texture::Texture(FrameBufferInterface* frameBuffer)
    : NodeResource(true), storeData(true), useMipmaps(true) {
    readFrameBuffer(frameBuffer);
    load();
}

// Example: a 640 by 480 read gives numPixels 307200 and, at four channels, numBytes 1228800.
void Texture::readFrameBuffer(FrameBufferInterface* frameBuffer) {
    assert(frameBuffer != nullptr);
    // The size is what was actually read, which is what the buffer holds.
    adoptData(frameBuffer->getPixelData(&width, &height), PixelSource::Heap);
    channels = 4;
    numPixels = width * height;
    numBytes = numPixels * channels;
}

Texture::~Texture() {
    // The GL name goes with the texture while a context can take it, so textures made and
    // dropped at run time do not pile up.
    if (loaded && textureId != 0 && glfwGetCurrentContext() != nullptr) glDeleteTextures(1, &textureId);
    unloadImageData();
}

void Texture::load() {
    if (!loaded) {
        // Pixels already held, whether kept through storeData or adopted from a frame buffer, are
        // uploaded without decoding again.
        if (data == nullptr) loadImageData();
        glGenTextures(1, &textureId);
        bufferData();
        if (!storeData) unloadImageData();
    }
    loaded = true;
}

void Texture::unload() {
    if (loaded) {
        Log::info("Unloading texture: " + src);
        glDeleteTextures(1, &textureId);
        textureId = 0;
    }
    loaded = false;
}

void Texture::loadImageData() {
    int w = 0;
    int h = 0;
    int c = 0;
    unsigned char* pixels = stbi_load(src.c_str(), &w, &h, &c, 0);
    // On a failed decode the size and channel fields are left as they were.
    if (pixels == nullptr) {
        adoptData(nullptr, PixelSource::None);
        return;
    }
    width = w;
    height = h;
    channels = c;
    numPixels = w * h;
    numBytes = numPixels * c;
    adoptData(pixels, PixelSource::Decoder);
}

void Texture::unloadImageData() { adoptData(nullptr, PixelSource::None); }

void Texture::adoptData(unsigned char* pixels, PixelSource source) {
    // Passing the buffer already held keeps it rather than freeing it; a null buffer always
    // records None.
    if (data != nullptr && data != pixels) {
        if (pixelSource == PixelSource::Decoder) {
            stbi_image_free(data);
        } else {
            delete[] data;
        }
    }
    data = pixels;
    pixelSource = pixels != nullptr ? source : PixelSource::None;
}

void Texture::saveImageData(const std::string& fileName) {
    const std::string path = "data/images/" + fileName;
    // Nothing is written when no pixels are held, as after a load with storeData off.
    if (data != nullptr && velk::writeTga(path, width, height, channels, data)) {
        Log::info("Texture \"" + path + "\" saved");
    } else {
        Log::error("Texture \"" + path + "\" not saved");
    }
}

void Texture::bufferData() {
    glBindTexture(GL_TEXTURE_2D, textureId);
    // A file that did not decode leaves the count at 0: say which file.
    if (channels < 1 || channels > 4) velk::fatal("Invalid number of image channels: \"" + src + "\"");
    const GLenum format = velk::textureFormatForChannels(channels);
    // Alignment 1 lets rows whose byte length is not a multiple of 4 upload correctly, such as a
    // 3-pixel RGB row of 9 bytes; 4 is restored afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format,
                 GL_UNSIGNED_BYTE, data);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (useMipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

TextureSampler::TextureSampler(Texture* texture, float width, float height, float u, float v)
    : NodeResource(true), texture(texture), width(width), height(height), u(u), v(v) {
    assert(texture != nullptr);
    // The texture's autoRelease is recorded at construction; the sampler gives back its reference
    // in its destructor.
    textureAutoRelease = texture->autoRelease;
    ++texture->referenceCount;
}

TextureSampler::~TextureSampler() { texture->release(); }

void TextureSampler::load() {
    texture->load();
    loaded = true;
}

void TextureSampler::unload() {
    texture->unload();
    loaded = false;
}
