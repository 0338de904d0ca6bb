// Material.h: a shared specular material listed by meshes and uploaded by the lighting
// components (same members as the GLSL struct "Material"). Depends on NodeResource, GLM.
#pragma once

#include "engine/core/NodeResource.h"

#include <glm/glm.hpp>

class Material : public NodeResource {
public:
    float shininess;
    glm::vec3 specularColor;

    Material(float shininess, const glm::vec3& specularColor, bool autoRelease = true);
};
