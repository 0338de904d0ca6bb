/*
 * Forwards every argument to Light, then sets the kind to SPOT so the cone around coneDirection
 * takes effect.
 */
#include "engine/graphics/SpotLight.h"

SpotLight::SpotLight(const glm::vec3& intensities, float ambientCoefficient, float attenuation,
                     float cutoff, float coneAngle, const glm::vec3& coneDirection)
    : Light(intensities, ambientCoefficient, attenuation, cutoff, coneAngle, coneDirection) {
    type = SPOT;
}
