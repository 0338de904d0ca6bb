#include "engine/graphics/ObjLoader.h"

#include "engine/graphics/TriMesh.h"

#include <tiny_obj_loader.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

namespace {

[[noreturn]] void objFailure(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::_Exit(velk::OBJ_FILE_EXIT_STATUS);
}

struct ObjFile {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
};

ObjFile readObj(const std::string& path, bool triangulate) {
    ObjFile file;
    std::vector<tinyobj::material_t> materials;  // not used
    std::string warnings;                        // a missing material library lands here
    std::string error;
    // No base folder: material libraries are found by their names as written.
    const bool loaded = tinyobj::LoadObj(&file.attrib, &file.shapes, &materials, &warnings, &error, path.c_str(),
                                         nullptr, triangulate);
    if (!error.empty()) objFailure(error);
    if (!loaded) objFailure("Cannot read OBJ file [" + path + "]");
    return file;
}

// The loader resolves relative indices but checks none of them against the arrays
// (it only warns about some): every corner is checked before anything is read.
void checkIndices(const ObjFile& file, const std::string& path) {
    struct Kind {
        const char* name;
        std::size_t count;
        int tinyobj::index_t::*index;
        bool optional;  // -1 marks an absent normal or texture coordinate
    };
    const Kind kinds[] = {
        {"position", file.attrib.vertices.size() / 3, &tinyobj::index_t::vertex_index, false},
        {"normal", file.attrib.normals.size() / 3, &tinyobj::index_t::normal_index, true},
        {"texture coordinate", file.attrib.texcoords.size() / 2, &tinyobj::index_t::texcoord_index, true},
    };
    for (const tinyobj::shape_t& shape : file.shapes) {
        for (const tinyobj::index_t& corner : shape.mesh.indices) {
            for (const Kind& kind : kinds) {
                const int index = corner.*kind.index;
                if (kind.optional && index == -1) continue;
                if (index >= 0 && static_cast<std::size_t>(index) < kind.count) continue;
                objFailure("OBJ file [" + path + "]: shape \"" + shape.name + "\" uses " + kind.name + " " +
                           std::to_string(static_cast<long>(index) + 1) + " of " + std::to_string(kind.count));
            }
        }
    }
}

// A relative index counts back from the last line of its kind read before the face.
// The loader turns one that reaches just before the first normal or texture
// coordinate into -1, its own mark for "absent", so the raw indices of the face lines
// are checked against the counts read so far.
void checkRelativeIndices(const std::string& path) {
    struct Reading {
        long normals = 0;
        long texcoords = 0;
        long faces = 0;
        std::string fault;

        // Raw 0 means none written; positive indices are checked on the loaded arrays.
        void check(int index, long before, const char* kind) {
            if (!fault.empty() || index >= 0 || -static_cast<long>(index) <= before) return;
            fault = "face " + std::to_string(faces) + " uses " + kind + " " + std::to_string(index) + " with " +
                    std::to_string(before) + " before it";
        }
    } reading;
    tinyobj::callback_t callback;
    callback.normal_cb = [](void* data, tinyobj::real_t, tinyobj::real_t, tinyobj::real_t) {
        ++static_cast<Reading*>(data)->normals;
    };
    callback.texcoord_cb = [](void* data, tinyobj::real_t, tinyobj::real_t, tinyobj::real_t) {
        ++static_cast<Reading*>(data)->texcoords;
    };
    callback.index_cb = [](void* data, tinyobj::index_t* corners, int count) {
        auto* r = static_cast<Reading*>(data);
        ++r->faces;
        for (int i = 0; i < count; ++i) {
            r->check(corners[i].normal_index, r->normals, "normal");
            r->check(corners[i].texcoord_index, r->texcoords, "texture coordinate");
        }
    };
    std::ifstream in(path);
    std::string warnings;
    std::string error;
    // No material reader: material libraries are not opened again.
    tinyobj::LoadObjWithCallback(in, callback, &reading, nullptr, &warnings, &error);
    if (!reading.fault.empty()) objFailure("OBJ file [" + path + "]: " + reading.fault);
}

Vertex cornerVertex(const tinyobj::attrib_t& attrib, const tinyobj::index_t& corner) {
    Vertex vertex;
    const auto p = static_cast<std::size_t>(corner.vertex_index) * 3;
    vertex.x = attrib.vertices[p];
    vertex.y = attrib.vertices[p + 1];
    vertex.z = attrib.vertices[p + 2];
    if (corner.normal_index >= 0) {
        const auto n = static_cast<std::size_t>(corner.normal_index) * 3;
        vertex.nx = attrib.normals[n];
        vertex.ny = attrib.normals[n + 1];
        vertex.nz = attrib.normals[n + 2];
    }
    if (corner.texcoord_index >= 0) {
        const auto t = static_cast<std::size_t>(corner.texcoord_index) * 2;
        // OBJ's v grows upwards from the image's bottom; the meshes' from its first stored row.
        vertex.u = attrib.texcoords[t];
        vertex.v = 1.0f - attrib.texcoords[t + 1];
    }
    return vertex;
}

}  // namespace

std::vector<velk::ObjShape> velk::parseObj(const std::string& path) {
    // The triangulation silently drops faces with some bad indices, so the faces are
    // first checked as written, with their relative indices as written; the
    // triangulated read is checked too, as the file is read once more.
    checkIndices(readObj(path, false), path);
    checkRelativeIndices(path);
    const ObjFile file = readObj(path, true);
    checkIndices(file, path);

    std::vector<ObjShape> shapes;
    for (const tinyobj::shape_t& shape : file.shapes) {
        ObjShape out;
        // Corners that share all three indices share one vertex.
        std::map<std::array<int, 3>, uint32_t> vertexOf;
        for (const tinyobj::index_t& corner : shape.mesh.indices) {
            const std::array<int, 3> key = {corner.vertex_index, corner.normal_index, corner.texcoord_index};
            const auto [found, added] = vertexOf.emplace(key, static_cast<uint32_t>(out.vertices.size()));
            if (added) out.vertices.push_back(cornerVertex(file.attrib, corner));
            out.indices.push_back(found->second);
        }
        shapes.push_back(std::move(out));
    }
    return shapes;
}

std::vector<TriMesh*> velk::loadObj(const std::string& path) {
    std::vector<TriMesh*> meshes;
    for (ObjShape& shape : parseObj(path)) {
        auto* mesh = new TriMesh();
        mesh->vertices = std::move(shape.vertices);
        mesh->indices = std::move(shape.indices);
        mesh->dirty = true;
        meshes.push_back(mesh);
    }
    return meshes;
}
