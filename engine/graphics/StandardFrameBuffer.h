// StandardFrameBuffer.h: the frame buffer every screen draws into: an RGBA colour
// texture and a depth render buffer, sized to the window of the current context.
// Depends on FrameBufferInterface and GLFW.
#pragma once

#include "engine/graphics/FrameBufferInterface.h"

class StandardFrameBuffer : public FrameBufferInterface {
public:
    // Auto-release on; a GL context with a window must be current.
    StandardFrameBuffer();
};
