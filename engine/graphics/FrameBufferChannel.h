// FrameBufferChannel.h: one attachment record of a frame buffer.
// Depends on GLEW for the GL types.
#pragma once

#include <GL/glew.h>

#include <cstdint>

// channelType 0 is a texture, 1 a render buffer; any other value is skipped by load and unload.
struct FrameBufferChannel {
    int32_t channelType = 0;
    GLenum internalFormat = 0;
    GLenum attachment = 0;
    GLenum pixelType = 0;
    GLenum pixelFormat = 0;
    GLuint id = 0;  // the texture or render buffer; 0 until created and after deletion
};
