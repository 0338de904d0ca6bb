// Light.h: a light in the scene graph: its kind, colour, falloff and cone, and the
// world position it had at its last update. A light is written into a lit program only
// while dirty (see LightUniforms.h). Depends on Entity and GLM.
#pragma once

#include "engine/core/Entity.h"

#include <glm/glm.hpp>

// The kind of a light as the lighting GLSL reads "lights[i].type"; any other value
// lights like POINT.
enum LightType : int { POINT = 0, DIRECTIONAL = 1, SPOT = 2 };

// The members after dirty carry the names of the GLSL struct "Light".
class Light : public Entity {
public:
    // Last known world position (the direction towards the light for DIRECTIONAL).
    glm::vec3 position;
    // Set while the uniforms must be written at the next lit draw.
    bool dirty = true;
    int type = POINT;
    glm::vec3 intensities;
    float ambientCoefficient;
    float attenuation;
    // Range of a point light; 0 or less means inverse-square falloff.
    float cutoff;
    float coneAngle;  // half-angle in degrees
    glm::vec3 coneDirection;

    Light(const glm::vec3& intensities, float ambientCoefficient, float attenuation, float cutoff,
          float coneAngle, const glm::vec3& coneDirection);

    // Picks up a changed world position (and becomes dirty), then updates the content.
    void update(Step* step) override;
    // A rebuilt program must receive the light again; the content is left loaded.
    void unload() override;
};
