/*
 * Gives scene cameras a perspective projection whose aspect ratio follows the window, read through
 * the replaceable windowSizeReader, and a view aimed at lookAtSpot. Each update eases the child
 * transform's orientation toward calcOrientation() with velk::slerp. It then derives the rotated
 * axes and the look-at spot from the eased result, so getViewMatrix uses the values of the latest
 * update.
 */
#include "engine/graphics/PerspectiveCamera.h"

#include "engine/core/Step.h"
#include "engine/core/Velk.h"

#include <GLFW/glfw3.h>

#include <cmath>

namespace {

void readEngineWindowSize(unsigned& width, unsigned& height) {
    int w = 0;
    int h = 0;
    // Before a window exists the size stays 0 by 0, which getProjectionMatrix turns into aspect 1.
    if (velk::window != nullptr) glfwGetWindowSize(velk::window, &w, &h);
    width = static_cast<unsigned>(w);
    height = static_cast<unsigned>(h);
}

}  // namespace

PerspectiveCamera::WindowSizeReader PerspectiveCamera::windowSizeReader = readEngineWindowSize;

namespace velk {

glm::quat slerp(const glm::quat& a, glm::quat b, float t) {
    float cosTheta = glm::dot(a, b);
    // Flipping b when the dot product is negative picks the shorter arc, as q and -q are the same
    // rotation.
    if (cosTheta < 0.0f) {
        b = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1.0f - 1.0f / 8388608.0f) {
        return glm::quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                         a.z + (b.z - a.z) * t);
    }
    // Each function is taken in double and rounded to float, the angle too, before the
    // float products that feed the sines.
    const auto sine = [](float angle) { return static_cast<float>(std::sin(static_cast<double>(angle))); };
    const float theta = static_cast<float>(std::acos(static_cast<double>(cosTheta)));
    return (a * sine((1.0f - t) * theta) + b * sine(t * theta)) / sine(theta);
}

}  // namespace velk

glm::mat4 PerspectiveCamera::getViewMatrix() {
    return velk::lookAt(childTransform->getWorldPos(0), lookAtSpot + lookAtOffset, upVectorRotated);
}

glm::mat4 PerspectiveCamera::getProjectionMatrix() {
    unsigned width = 0;
    unsigned height = 0;
    windowSizeReader(width, height);
    const float aspect = (width == 0 || height == 0)
                             ? 1.0f
                             : static_cast<float>(width) / static_cast<float>(height);
    const float tanHalf = static_cast<float>(std::tan(static_cast<double>(fieldOfView * 0.017453292f * 0.5f)));
    glm::mat4 projection(0.0f);
    // Example: a 1280 by 720 window gives aspect 1280/720 ≈ 1.78; near 0.1 and far 100 give [2][2]
    // = -100.1/99.9 ≈ -1.002 and [3][2] = -20/99.9 ≈ -0.200.
    projection[0][0] = 1.0f / (aspect * tanHalf);
    projection[1][1] = 1.0f / tanHalf;
    projection[2][2] = -(farClip + nearClip) / (farClip - nearClip);
    projection[2][3] = -1.0f;
    projection[3][2] = -(2.0f * farClip * nearClip) / (farClip - nearClip);
    return projection;
}

void PerspectiveCamera::update(Step* step) {
    lastOrientation = childTransform->orientation;
    const glm::quat target = calcOrientation();
    // t is the share of the remaining arc taken this frame: correction 1 and factor 0.15 move the
    // orientation 15% of the way to the target.
    const float t = static_cast<float>(velk::deltaTimeCorrection) * interpolationFactor;
    const glm::quat eased = velk::slerp(lastOrientation, target, t);
    childTransform->setOrientation(eased);
    forwardVectorRotated = eased * forwardVectorLocal;
    rightVectorRotated = eased * rightVectorLocal;
    upVectorRotated = eased * upVectorLocal;
    lookAtSpot = childTransform->getWorldPos(0) + forwardVectorRotated;
    Entity::update(step);
}
