// Plane.h: a mesh entity on a flat square of side size, moved by -offset (the interface
// background is a unit square from (0, 0) to (1, 1): offset (-0.5, -0.5, 0), size 1).
// Depends on MeshEntity and the plane mesh builder. Built without a shader.
#pragma once

#include "engine/graphics/MeshEntity.h"

#include <glm/glm.hpp>

#include <string>

class Plane : public MeshEntity {
public:
    Plane(glm::vec3 offset, float size);

    virtual std::string getTypeName() const;
};
