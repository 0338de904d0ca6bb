// TriMesh.h: a mesh drawn as GL_TRIANGLES. Depends on MeshInterface.
#pragma once

#include "engine/graphics/MeshInterface.h"

class TriMesh : public MeshInterface {
public:
    TriMesh() : MeshInterface(GL_TRIANGLES) {}
};
