/*
 * Builds one four-vertex quad with half extents halfWidth and halfHeight. The square builder
 * passes one half size for both, so halfSize 0.5 gives a unit square.
 */
#include "engine/graphics/PlaneMesh.h"

QuadMesh* velk::makeQuadPlaneMesh(float halfWidth, float halfHeight) {
    QuadMesh* mesh = new QuadMesh();
    const float w = halfWidth;
    const float h = halfHeight;
    mesh->pushVert({-w, h, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 1.f, 0.f, 0.f});
    mesh->pushVert({w, h, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 1.f, 1.f, 0.f});
    mesh->pushVert({w, -h, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 1.f, 1.f, 1.f});
    mesh->pushVert({-w, -h, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 1.f, 0.f, 1.f});
    return mesh;
}

QuadMesh* velk::makeSquarePlaneMesh(float halfSize) { return makeQuadPlaneMesh(halfSize, halfSize); }
