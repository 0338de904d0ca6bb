// Camera.h: the abstract camera entity that supplies a render pass's view and projection.
// Depends on Entity (the camera's position and orientation live in its child transform)
// and GLM. The rest frame looks along +x with +y up and +z to the right; angles are in
// degrees; yaw turns about the up vector, pitch about the right vector.
#pragma once

#include "engine/core/Entity.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class Camera : public Entity {
public:
    glm::vec3 forwardVectorLocal{1.0f, 0.0f, 0.0f};
    glm::vec3 forwardVectorRotated{1.0f, 0.0f, 0.0f};
    glm::vec3 upVectorLocal{0.0f, 1.0f, 0.0f};
    glm::vec3 upVectorRotated{0.0f, 1.0f, 0.0f};
    glm::vec3 rightVectorLocal{0.0f, 0.0f, 1.0f};
    glm::vec3 rightVectorRotated{0.0f, 0.0f, 1.0f};
    float fieldOfView = 60.0f;  // vertical, perspective cameras only
    float pitch = 0.0f;
    float yaw = 0.0f;
    float nearClip = 1.0f;
    float farClip = 100.0f;

    Camera() = default;

    // Built afresh on every call.
    virtual glm::mat4 getViewMatrix() = 0;
    virtual glm::mat4 getProjectionMatrix() = 0;
    // Screen position of a world point for a screen of the given size (y grows upward);
    // z is the clip-space z, not divided by w.
    virtual glm::vec3 worldToScreen(const glm::vec3& worldPoint, unsigned screenWidth,
                                    unsigned screenHeight);

    // The orientation for the current yaw and pitch: a vector is turned first by the
    // pitch about the local right vector, then by the yaw about the local up vector.
    glm::quat calcOrientation() const;
};

namespace velk {

// GLM's rotate of a quaternion by an angle in degrees (q times the rotation); the axis
// is normalised first when its length differs from 1 by more than 0.001.
glm::quat rotateDegrees(const glm::quat& q, float degrees, glm::vec3 axis);

// GLM's right-handed look-at matrix.
glm::mat4 lookAt(const glm::vec3& eye, const glm::vec3& centre, const glm::vec3& up);

}  // namespace velk
