#include "engine/graphics/StandardFrameBuffer.h"

#include <GLFW/glfw3.h>

StandardFrameBuffer::StandardFrameBuffer() : FrameBufferInterface({}, 1, 1, true) {
    frameBufferChannels.push_back({0, GL_RGBA, GL_COLOR_ATTACHMENT0, GL_BYTE, GL_RGBA, 0});
    frameBufferChannels.push_back({1, GL_DEPTH_COMPONENT, GL_DEPTH_ATTACHMENT, 0, GL_DEPTH_COMPONENT, 0});
    int w = 1;
    int h = 1;
    glfwGetWindowSize(glfwGetCurrentContext(), &w, &h);
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    // The base was loaded before the records existed: a 1x1 window would leave
    // resize() with nothing to do and the buffer without attachments.
    width = static_cast<unsigned int>(w);
    height = static_cast<unsigned int>(h);
    unload();
    load();
}
