// PointLight.h: a light of kind POINT, with no cone. Depends on Light.
#pragma once

#include "engine/graphics/Light.h"

class PointLight : public Light {
public:
    // cutoff 0 or less: inverse-square falloff.
    PointLight(const glm::vec3& intensities, float ambientCoefficient, float attenuation, float cutoff);
};
