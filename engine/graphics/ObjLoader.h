// ObjLoader.h: Wavefront OBJ models as triangle meshes, one TriMesh per shape of the
// file, parsed by tinyobjloader. The parse step needs no GL context; building the
// meshes does. Depends on TriMesh, Vertex and tinyobjloader.
#pragma once

#include "engine/graphics/Vertex.h"

#include <cstdint>
#include <string>
#include <vector>

class TriMesh;

namespace velk {

// Exit status of a program that meets an OBJ file it cannot read.
constexpr int OBJ_FILE_EXIT_STATUS = 1;

// One shape in the engine's vertex layout: a vertex for each distinct (position,
// normal, texture coordinate) corner of its faces, in first-use order, and three
// indices per triangle. Colours are white; an absent normal stays (0, 0, 0) and an
// absent texture coordinate (0, 0); a texture coordinate (u, v) is stored as
// (u, 1 - v), v growing downwards from the image's first stored row.
struct ObjShape {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

// The shapes of the file at path, in the file's order, polygons triangulated.
// Material libraries are looked up by their names as written, relative to the working
// folder; a missing one is not an error. When the loader fails, or a face refers to a
// position, normal or texture coordinate that the file does not hold, the message and
// a line end go to standard error and the program ends at once with
// OBJ_FILE_EXIT_STATUS (standard output flushed, no destructors run).
std::vector<ObjShape> parseObj(const std::string& path);

// One new TriMesh per shape of parseObj (reference count 0, auto-release on), its
// data marked for upload at its first render. Needs a current GL context.
std::vector<TriMesh*> loadObj(const std::string& path);

}  // namespace velk
