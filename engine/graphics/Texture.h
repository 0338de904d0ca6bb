// Texture.h: the engine's 2D GL texture, decoded from an image file (stb_image) or
// copied from a frame buffer's colour attachment; can keep its pixels for re-upload
// and save them as a TGA snapshot under "data/images/". Also TextureSampler, a named
// rectangle of a texture. Depends on NodeResource, FrameBufferInterface, TgaWriter, Log.
#pragma once

#include "engine/core/NodeResource.h"

#include <GL/glew.h>

#include <string>

class FrameBufferInterface;

namespace velk {
// GL format (internal and pixel) of tightly packed 8-bit pixels with 1 to 4 channels;
// any other count is fatal: "Invalid number of image channels".
GLenum textureFormatForChannels(int channels);
}  // namespace velk

class Texture : public NodeResource {
public:
    // How Texture::data was allocated, so it is freed by the same allocator.
    enum class PixelSource { None, Decoder, Heap };

    std::string src;  // empty for a texture taken from a frame buffer
    int width = 0;
    int height = 0;
    int channels = 0;
    int numPixels = 0;
    int numBytes = 0;
    GLuint textureId = 0;
    bool storeData;
    unsigned char* data = nullptr;  // rows of width x channels bytes, tightly packed; owned
    bool useMipmaps;

    // Does not load: the creator loads it.
    Texture(const std::string& src, bool storeData, bool autoRelease, bool useMipmaps);
    // A copy of the frame buffer's first attachment (rows bottom first), loaded at once.
    explicit Texture(FrameBufferInterface* frameBuffer);
    // Frees the pixels, and deletes the GL texture it still owns while a context is current.
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void load() override;
    void unload() override;

    virtual void loadImageData();
    virtual void unloadImageData();
    virtual void saveImageData(const std::string& fileName);

    // Uploads data to textureId; leaves the texture bound. A channel count outside 1 to 4
    // (an image that did not decode) is fatal: "Invalid number of image channels: \"<src>\"".
    void bufferData();

    // Replaces the pixels with a buffer from the given allocator (new[] for Heap).
    void adoptData(unsigned char* pixels, PixelSource source);
    // Replaces the pixels with a copy of the frame buffer's first attachment (RGBA, rows
    // bottom first), the size being what was read. Does not upload.
    void readFrameBuffer(FrameBufferInterface* frameBuffer);
    PixelSource dataSource() const { return pixelSource; }

private:
    PixelSource pixelSource = PixelSource::None;
};

// A rectangle of a texture in the texture's pixels: one cell of a sprite sheet.
class TextureSampler : public NodeResource {
public:
    Texture* texture;
    float width;
    float height;
    float u;
    float v;
    bool textureAutoRelease = false;

    // Takes one reference to the texture, which must not be null.
    TextureSampler(Texture* texture, float width, float height, float u, float v);
    ~TextureSampler() override;
    TextureSampler(const TextureSampler&) = delete;
    TextureSampler& operator=(const TextureSampler&) = delete;

    // The texture is shared: unloading a sampler unloads it for every holder.
    void load() override;
    void unload() override;
};
