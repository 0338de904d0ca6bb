// MeshInterface.h: geometry on the graphics card: a list of Vertex records and 32-bit
// indices in one vertex array with a vertex and an index buffer, drawn with one indexed
// call by the shader handed down in the RenderOptions. Also the textures (bound by the
// shader's texture component) and materials (read by the lighting components) it lists.
// Depends on NodeChild, NodeResource, Shader, Texture, Material, Vertex and GLEW.
#pragma once

#include "engine/core/NodeChild.h"
#include "engine/core/NodeResource.h"
#include "engine/graphics/Vertex.h"

#include <GL/glew.h>

#include <cstdint>
#include <vector>

class Material;
class Shader;
class Texture;

// Hangs under Transforms, which draw it with their model matrix.
// Reference-counted (auto-release on, count 0 when built); a context must be current
// for everything but the list edits. Load, clean and render put back the vertex array
// binding they found; load also the two buffer bindings.
class MeshInterface : public virtual NodeRenderable, public NodeResource, public virtual NodeChild {
public:
    bool dirty = true;  // the lists must be uploaded by the next clean
    bool texturesChanged = true;
    std::vector<Texture*> textures;  // one reference held on each
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Material*> materials;  // owners append and take a reference for the mesh
    // Set on the bound texture at every draw: filtering belongs to the mesh.
    GLenum wrapMode = GL_REPEAT;
    GLenum magFilter = GL_LINEAR;
    GLenum minFilter = GL_LINEAR_MIPMAP_LINEAR;
    GLuint vaoId = 0;
    GLuint vboId = 0;
    GLuint iboId = 0;
    GLenum usage = GL_STATIC_DRAW;
    GLenum polygonalDrawMode;

    // Loads and uploads the (empty) lists at once.
    explicit MeshInterface(GLenum polygonalDrawMode);
    // Deletes its GL objects while a context is current; releases textures and materials.
    ~MeshInterface() override;
    MeshInterface(const MeshInterface&) = delete;
    MeshInterface& operator=(const MeshInterface&) = delete;

    void load() override;
    // Deletes the GL objects; the lists stay and are uploaded again by the next load.
    void unload() override;
    // Uploads both lists whole while dirty.
    virtual void clean();
    // Loads and cleans, then draws with options->shader (nothing without one, or when
    // its program is 0).
    void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;

    // Points the shader's four vertex attributes at this mesh's buffer; needed again
    // after every reload (a new vertex array).
    void configureDefaultVertexAttributes(Shader* shader);
    // Appends the vertex and its index.
    void pushVert(const Vertex& vertex);
    void pushTexture2D(Texture* texture);
    // An index at or past the vertex count is fatal and writes nothing.
    void setNormal(unsigned index, float x, float y, float z);
    void setUV(unsigned index, float u, float v);

private:
    // The first failing validity check's warning, or null when all GL objects exist.
    const char* invalidObject() const;
    Vertex& vertexAt(unsigned index);
};
