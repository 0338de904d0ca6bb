// QuadMesh.h: a mesh drawn as GL_QUADS (needs the compatibility context). Depends on MeshInterface.
#pragma once

#include "engine/graphics/MeshInterface.h"

class QuadMesh : public MeshInterface {
public:
    QuadMesh() : MeshInterface(GL_QUADS) {}
};
