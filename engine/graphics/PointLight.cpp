/*
 * Passes cone angle 0 and a zero cone direction to Light, leaving it without a cone.
 */
#include "engine/graphics/PointLight.h"

PointLight::PointLight(const glm::vec3& intensities, float ambientCoefficient, float attenuation,
                       float cutoff)
    : Light(intensities, ambientCoefficient, attenuation, cutoff, 0.0f, glm::vec3(0.0f)) {}
