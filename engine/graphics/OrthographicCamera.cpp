/*
 * Builds the view and projection for a non-perspective camera. The eye is the child transform's
 * world position, and it looks along forwardVectorRotated, which the constructor sets to +z, with
 * upVectorRotated as up.
 */
#include "engine/graphics/OrthographicCamera.h"

#include <glm/gtc/matrix_transform.hpp>

OrthographicCamera::OrthographicCamera(float left, float right, float bottom, float top, float nearClip,
                                       float farClip)
    : left(left), top(top), bottom(bottom), right(right) {
    this->nearClip = nearClip;
    this->farClip = farClip;
    forwardVectorRotated = glm::vec3(0.0f, 0.0f, 1.0f);
    rightVectorRotated = glm::vec3(1.0f, 0.0f, 0.0f);
}

glm::mat4 OrthographicCamera::getViewMatrix() {
    const glm::vec3 eye = childTransform->getWorldPos(0);
    // The target is one unit ahead of the eye, so only the forward direction matters.
    return velk::lookAt(eye, eye + forwardVectorRotated, upVectorRotated);
}

glm::mat4 OrthographicCamera::getProjectionMatrix() {
    // Looking along +z mirrors x in view space; the negated bounds mirror it back.
    return glm::orthoRH_NO(-left, -right, bottom, top, nearClip, farClip);
}
