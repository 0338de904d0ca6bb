// SpotLight.h: a point light cut to zero outside a cone around coneDirection. Depends on Light.
#pragma once

#include "engine/graphics/Light.h"

class SpotLight : public Light {
public:
    // coneAngle: the cone's half-angle in degrees; coneDirection need not be normalised.
    SpotLight(const glm::vec3& intensities, float ambientCoefficient, float attenuation, float cutoff,
              float coneAngle, const glm::vec3& coneDirection);
};
