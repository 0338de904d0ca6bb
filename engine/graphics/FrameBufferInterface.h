// FrameBufferInterface.h: a GL frame buffer object described by a list of attachment
// records; creates, resizes and deletes its textures and render buffers and reads its
// first attachment back into memory. Depends on NodeResource and FrameBufferChannel.
#pragma once

#include "engine/core/NodeResource.h"
#include "engine/graphics/FrameBufferChannel.h"

#include <GL/glew.h>

#include <vector>

// Users bind frameBufferId to draw into it and show the first record's texture.
class FrameBufferInterface : public NodeResource {
public:
    GLuint frameBufferId = 0;
    std::vector<FrameBufferChannel> frameBufferChannels;  // the first is the colour texture
    unsigned int width;
    unsigned int height;
    GLenum magFilter = GL_LINEAR;
    GLenum minFilter = GL_LINEAR;

    // Loads at once: a GL context must be current.
    FrameBufferInterface(const std::vector<FrameBufferChannel>& channels, unsigned int width,
                         unsigned int height, bool autoRelease);
    // Deletes the GL names it still owns while a context is current.
    ~FrameBufferInterface() override;
    FrameBufferInterface(const FrameBufferInterface&) = delete;
    FrameBufferInterface& operator=(const FrameBufferInterface&) = delete;

    void load() override;
    void unload() override;

    // Recreates every attachment when the size changes; contents are lost.
    void resize(unsigned int width, unsigned int height);

    // The first record's texture as RGBA bytes, rows bottom first, tightly packed, in a
    // buffer made with new[] that the caller frees with delete[]. The size actually read
    // is stored in readWidth and readHeight when they are given.
    unsigned char* getPixelData(int* readWidth = nullptr, int* readHeight = nullptr) const;

private:
    void deleteObjects();
};
