// PlaneMesh.h: builders of the flat rectangle from which planes, sprites and interface
// backgrounds are made. Depends on QuadMesh.
#pragma once

#include "engine/graphics/QuadMesh.h"

namespace velk {

// One rectangle centred on the origin in z = 0, facing +z, vertices top left, top
// right, bottom right, bottom left with v = 0 on the top edge (an image stored top row
// first shows upright). Reference count 0; left dirty for its first render.
QuadMesh* makeQuadPlaneMesh(float halfWidth, float halfHeight);
QuadMesh* makeSquarePlaneMesh(float halfSize);

}  // namespace velk
