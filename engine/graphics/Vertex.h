// Vertex.h: the engine's one vertex record, uploaded to the vertex buffer exactly as it
// lies in memory (stride 48 bytes, all floats). Depends on nothing.
#pragma once

#include <cstddef>

// Attributes: position "aVertexPosition" at 0, colour "aVertexColor" at 12,
// normal "aVertexNormals" at 28, texture coordinate "aVertexUVs" at 40.
struct Vertex {
    float x = 0.f, y = 0.f, z = 0.f;
    float red = 1.f, green = 1.f, blue = 1.f, alpha = 1.f;
    float nx = 0.f, ny = 0.f, nz = 0.f;
    float u = 0.f, v = 0.f;
};

static_assert(sizeof(Vertex) == 48, "the vertex buffer layout is 12 packed floats");
static_assert(offsetof(Vertex, red) == 12 && offsetof(Vertex, nx) == 28 && offsetof(Vertex, u) == 40,
              "attribute offsets of the vertex buffer");
