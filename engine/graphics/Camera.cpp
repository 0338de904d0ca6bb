/*
 * Quaternion helpers and the camera's shared maths: orientation from yaw and pitch, and projection
 * of world points to screen pixels through the subclass's view and projection matrices.
 */
#include "engine/graphics/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace velk {

glm::quat rotateDegrees(const glm::quat& q, float degrees, glm::vec3 axis) {
    const float length = glm::length(axis);
    if (std::abs(length - 1.0f) > 0.001f) axis *= 1.0f / length;
    // Half the angle in radians, because a unit quaternion holds the cosine and sine of half the
    // turn: 90 degrees gives 0.785, so w = 0.707.
    const float half = degrees * 0.017453292f * 0.5f;
    const float s = std::sin(half);
    return q * glm::quat(std::cos(half), axis.x * s, axis.y * s, axis.z * s);
}

glm::mat4 lookAt(const glm::vec3& eye, const glm::vec3& centre, const glm::vec3& up) {
    return glm::lookAtRH(eye, centre, up);
}

}  // namespace velk

glm::quat Camera::calcOrientation() const {
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    q = velk::rotateDegrees(q, yaw, upVectorLocal);
    return velk::rotateDegrees(q, pitch, rightVectorLocal);
}

glm::vec3 Camera::worldToScreen(const glm::vec3& worldPoint, unsigned screenWidth, unsigned screenHeight) {
    const glm::mat4 view = getViewMatrix();
    const glm::mat4 projection = getProjectionMatrix();
    const glm::vec4 clip = (projection * view) * glm::vec4(worldPoint, 1.0f);
    // Perspective divide, then -1..1 maps to 0..size: for a width of 800, x/w = 0 lands at 400.
    return glm::vec3((clip.x / clip.w + 1.0f) * static_cast<float>(screenWidth) * 0.5f,
                     (clip.y / clip.w + 1.0f) * static_cast<float>(screenHeight) * 0.5f, clip.z);
}
