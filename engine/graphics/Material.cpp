/*
 * Builds a material resource, passing autoRelease on to NodeResource.
 */
#include "engine/graphics/Material.h"

Material::Material(float shininess, const glm::vec3& specularColor, bool autoRelease)
    : NodeResource(autoRelease), shininess(shininess), specularColor(specularColor) {}
