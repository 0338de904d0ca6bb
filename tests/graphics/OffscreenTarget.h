// OffscreenTarget.h: an RGBA frame buffer that pixel tests draw a node into and read
// back (bottom row first). Needs a current GL context (velk::test::GLTest).
#pragma once

#include "engine/graphics/FrameBufferInterface.h"

#include <vector>

class MatrixStack;
class NodeRenderable;
class RenderOptions;

namespace velk::test {

using Bytes = std::vector<unsigned char>;

class OffscreenTarget {
public:
    OffscreenTarget(unsigned width, unsigned height);

    // Binds the buffer, clears it to transparent black, renders the node with the pass
    // records and binds the window's buffer again.
    void render(NodeRenderable* node, MatrixStack* stack, RenderOptions* options);
    // Every pixel, RGBA, bottom row first.
    Bytes readBack();
    // render, then readBack.
    Bytes draw(NodeRenderable* node, MatrixStack* stack, RenderOptions* options);

    // Puts an orthographic camera over the target's pixels (origin at the lower left,
    // depth -1000 to 1000) into the stack: one unit is one pixel, as for the interface.
    void usePixelCamera(MatrixStack* stack) const;

    // The 4 bytes of pixel (x, y) of a read-back.
    Bytes pixel(const Bytes& pixels, unsigned x, unsigned y) const;
    // count pixels of one colour.
    static Bytes filled(const Bytes& rgba, unsigned count);

    const unsigned width;
    const unsigned height;
    FrameBufferInterface buffer;
};

}  // namespace velk::test
