/*
 * Owns one GL frame buffer and the textures or render buffers that its channel records describe.
 * load creates them only while not loaded. unload and the destructor go through deleteObjects,
 * which zeroes every id, and resize reruns unload then load at the new size. getPixelData reads
 * the first record back through the texture binding.
 */
#include "engine/graphics/FrameBufferInterface.h"

#include "engine/core/Log.h"

#include <GLFW/glfw3.h>

FrameBufferInterface::FrameBufferInterface(const std::vector<FrameBufferChannel>& channels,
                                           unsigned int width, unsigned int height,
                                           bool autoRelease)
    : NodeResource(autoRelease), frameBufferChannels(channels), width(width), height(height) {
    load();
}

FrameBufferInterface::~FrameBufferInterface() {
    // Without a current context the GL deletions cannot run, so the names are left as they are.
    if (glfwGetCurrentContext() != nullptr) deleteObjects();
}

void FrameBufferInterface::load() {
    // A second load while loaded creates nothing, so the ids stay those of the first call.
    if (!loaded) {
        glGenFramebuffers(1, &frameBufferId);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBufferId);
        const GLsizei w = static_cast<GLsizei>(width);
        const GLsizei h = static_cast<GLsizei>(height);
        for (FrameBufferChannel& channel : frameBufferChannels) {
            if (channel.channelType == 0) {
                glGenTextures(1, &channel.id);
                glBindTexture(GL_TEXTURE_2D, channel.id);
                // A null pointer allocates w x h storage without uploading pixels; the filters set
                // next apply to this texture while it is bound.
                glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(channel.internalFormat), w, h, 0,
                             channel.pixelFormat, channel.pixelType, nullptr);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
                glFramebufferTexture2D(GL_FRAMEBUFFER, channel.attachment, GL_TEXTURE_2D, channel.id, 0);
            } else if (channel.channelType == 1) {
                glGenRenderbuffers(1, &channel.id);
                glBindRenderbuffer(GL_RENDERBUFFER, channel.id);
                glRenderbufferStorage(GL_RENDERBUFFER, channel.internalFormat, w, h);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, channel.attachment, GL_RENDERBUFFER, channel.id);
            }
        }
        // Unbinding leaves the default frame buffer current, so creating one does not redirect
        // later drawing.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    loaded = true;
}

void FrameBufferInterface::unload() {
    deleteObjects();
    loaded = false;
}

void FrameBufferInterface::deleteObjects() {
    // Deleting name 0 is a no-op in GL, so a second call changes nothing.
    glDeleteFramebuffers(1, &frameBufferId);
    frameBufferId = 0;
    for (FrameBufferChannel& channel : frameBufferChannels) {
        if (channel.channelType == 0) {
            glDeleteTextures(1, &channel.id);
            channel.id = 0;
        } else if (channel.channelType == 1) {
            glDeleteRenderbuffers(1, &channel.id);
            channel.id = 0;
        }
    }
}

void FrameBufferInterface::resize(unsigned int newWidth, unsigned int newHeight) {
    // The same size returns before unload, so the attachments and their contents survive; going
    // from 800x600 to 800x601 recreates them all.
    if (newWidth == width && newHeight == height) return;
    width = newWidth;
    height = newHeight;
    unload();
    load();
}

unsigned char* FrameBufferInterface::getPixelData(int* readWidth, int* readHeight) const {
    if (frameBufferChannels.empty()) velk::fatal("Frame buffer has no attachment to read back");
    glBindTexture(GL_TEXTURE_2D, frameBufferChannels.front().id);
    GLint w = 0;
    GLint h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    // Negative sizes are clamped so the allocation below cannot wrap; a 0 x 0 texture gives a
    // zero-length buffer and skips the read.
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    // Four bytes per pixel: 256 x 128 needs 131072 bytes.
    unsigned char* pixels = new unsigned char[static_cast<size_t>(w) * h * 4];
    if (w > 0 && h > 0) {
        glPixelStorei(GL_PACK_ALIGNMENT, 4);  // RGBA rows are always a multiple of 4
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    if (readWidth != nullptr) *readWidth = w;
    if (readHeight != nullptr) *readHeight = h;
    return pixels;
}
