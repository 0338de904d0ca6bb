/*
 * Keeps a light's uploaded state current. The constructor takes the world position once, update
 * marks the light dirty whenever that position changes, and unload marks it dirty so that the
 * lighting upload sends it again.
 */
#include "engine/graphics/Light.h"

Light::Light(const glm::vec3& intensities, float ambientCoefficient, float attenuation, float cutoff,
             float coneAngle, const glm::vec3& coneDirection)
    : position(getWorldPos(0)),
      intensities(intensities),
      ambientCoefficient(ambientCoefficient),
      attenuation(attenuation),
      cutoff(cutoff),
      coneAngle(coneAngle),
      coneDirection(coneDirection) {}

void Light::update(Step* step) {
    const glm::vec3 p = getWorldPos(0);
    // Any difference counts, NaN included, so a moved light is sent again.
    if (p.x != position.x || p.y != position.y || p.z != position.z) {
        position = p;
        dirty = true;
    }
    Entity::update(step);
}

void Light::unload() { dirty = true; }
