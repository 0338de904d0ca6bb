/*
 * Builds a centred square mesh of side size, then shifts each vertex by -offset and marks the mesh
 * dirty so it is uploaded again.
 */
#include "engine/graphics/Plane.h"

#include "engine/graphics/PlaneMesh.h"

Plane::Plane(glm::vec3 offset, float size)
    : MeshEntity(velk::makeQuadPlaneMesh(size * 0.5f, size * 0.5f), nullptr, true) {
    for (Vertex& vertex : mesh->vertices) {
        vertex.x -= offset.x;
        vertex.y -= offset.y;
        vertex.z -= offset.z;
    }
    mesh->dirty = true;
}

std::string Plane::getTypeName() const { return "Plane"; }
