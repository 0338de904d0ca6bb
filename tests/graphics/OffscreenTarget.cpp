/*
 * Draws a node into a frame buffer with one RGBA byte colour attachment and copies its pixels back
 * into a byte vector. render binds the buffer, fits the viewport, clears to transparent black,
 * renders the node and binds the window's buffer again. draw chains render and readBack. pixel
 * slices one pixel out of a read-back, filled builds the expected vector of one repeated colour,
 * and usePixelCamera loads a pixel-sized orthographic projection into a stack.
 */
#include "OffscreenTarget.h"

#include "engine/core/MatrixStack.h"
#include "engine/core/Node.h"
#include "engine/graphics/OrthographicCamera.h"

#include <GL/glew.h>

namespace velk::test {

OffscreenTarget::OffscreenTarget(unsigned width, unsigned height)
    : width(width),
      height(height),
      buffer({{0, GL_RGBA, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGBA, 0}}, width, height, false) {}

void OffscreenTarget::render(NodeRenderable* node, MatrixStack* stack, RenderOptions* options) {
    glBindFramebuffer(GL_FRAMEBUFFER, buffer.frameBufferId);
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClear(GL_COLOR_BUFFER_BIT);
    node->render(stack, options);
    // Binds the window's buffer again so that later GL calls in a test do not land in this target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Bytes OffscreenTarget::readBack() {
    unsigned char* pixels = buffer.getPixelData();
    // Four bytes per pixel: an 8x8 target gives 256. The array from getPixelData is freed here
    // once it has been copied.
    Bytes out(pixels, pixels + width * height * 4);
    delete[] pixels;
    return out;
}

Bytes OffscreenTarget::draw(NodeRenderable* node, MatrixStack* stack, RenderOptions* options) {
    render(node, stack, options);
    return readBack();
}

void OffscreenTarget::usePixelCamera(MatrixStack* stack) const {
    // One unit is one pixel, with the origin at the lower-left corner.
    OrthographicCamera camera(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -1000.f, 1000.f);
    const glm::mat4 projection = camera.getProjectionMatrix();
    const glm::mat4 view = camera.getViewMatrix();
    stack->setProjectionMatrix(&projection);
    stack->setViewMatrix(&view);
}

Bytes OffscreenTarget::pixel(const Bytes& pixels, unsigned x, unsigned y) const {
    // Rows come bottom first, so y = 0 is the lowest row. For pixel (1, 2) of an 8-wide target, it
    // starts at byte (2*8+1)*4 = 68.
    const auto first = pixels.begin() + (y * width + x) * 4;
    return Bytes(first, first + 4);
}

Bytes OffscreenTarget::filled(const Bytes& rgba, unsigned count) {
    Bytes out;
    // Appends the colour count times: filled({0,0,0,0}, 64) gives 256 zero bytes.
    for (unsigned i = 0; i < count; ++i) out.insert(out.end(), rgba.begin(), rgba.end());
    return out;
}

}  // namespace velk::test
