/*
 * Manages one mesh's GL objects and draws them. load creates the vertex array and two buffers,
 * then uploads through clean. clean re-uploads the whole vertex and index lists while dirty.
 * unload deletes the objects and sets dirty, so the next load uploads again. render loads, cleans
 * and checks the objects, then binds the vertex array and the handed-down shader's program. It
 * lets the shader set its uniforms and issues one indexed draw. Load, clean and render each
 * restore the vertex array binding they found.
 */
#include "engine/graphics/MeshInterface.h"

#include "engine/core/Log.h"
#include "engine/core/RenderOptions.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/shader/Shader.h"

#include <GLFW/glfw3.h>

#include <cstddef>

namespace {

GLuint currentBinding(GLenum binding) {
    GLint name = 0;
    glGetIntegerv(binding, &name);
    return static_cast<GLuint>(name);
}

}  // namespace

MeshInterface::MeshInterface(GLenum polygonalDrawMode)
    : NodeResource(true), polygonalDrawMode(polygonalDrawMode) {
    // load creates the objects and, through clean, uploads the empty lists. The explicit clean
    // that follows then finds dirty false and returns.
    MeshInterface::load();
    MeshInterface::clean();
}

MeshInterface::~MeshInterface() {
    // Without a current context the GL calls cannot run, so only the texture and material
    // references are released.
    if (glfwGetCurrentContext() != nullptr) {
        if (const char* warning = invalidObject()) {
            Log::warn(warning);
        } else {
            glDeleteVertexArrays(1, &vaoId);
            glDeleteBuffers(1, &vboId);
            glDeleteBuffers(1, &iboId);
            vaoId = vboId = iboId = 0;
        }
    }
    for (Texture* texture : textures) texture->release();
    for (Material* material : materials) material->release();
}

const char* MeshInterface::invalidObject() const {
    // glIs* returns false for 0 or a deleted name, so an unloaded mesh reports its vertex array
    // first.
    if (!glIsVertexArray(vaoId)) return "Mesh VAO is invalid";
    if (!glIsBuffer(vboId)) return "Mesh VBO is invalid";
    if (!glIsBuffer(iboId)) return "Mesh IBO is invalid";
    return nullptr;
}

void MeshInterface::load() {
    if (!loaded) {
        const GLuint oldVao = currentBinding(GL_VERTEX_ARRAY_BINDING);
        const GLuint oldVbo = currentBinding(GL_ARRAY_BUFFER_BINDING);
        const GLuint oldIbo = currentBinding(GL_ELEMENT_ARRAY_BUFFER_BINDING);
        glBindVertexArray(0);
        glGenVertexArrays(1, &vaoId);
        glGenBuffers(1, &vboId);
        glGenBuffers(1, &iboId);
        for (Texture* texture : textures) texture->load();
        // Binding the index buffer inside the new vertex array records it there.
        glBindVertexArray(vaoId);
        glBindBuffer(GL_ARRAY_BUFFER, vboId);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId);
        // Upload before putting the bindings back, so the caller finds them all as they were.
        clean();
        glBindVertexArray(oldVao);
        glBindBuffer(GL_ARRAY_BUFFER, oldVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, oldIbo);
    }
    // Set even when already loaded; a second call does nothing else.
    loaded = true;
}

void MeshInterface::unload() {
    if (loaded) {
        glDeleteBuffers(1, &iboId);
        glDeleteBuffers(1, &vboId);
        glDeleteVertexArrays(1, &vaoId);
        for (Texture* texture : textures) texture->unload();
        vaoId = vboId = iboId = 0;
        // dirty makes the next load upload the lists into the new buffers.
        dirty = true;
    }
    loaded = false;
}

void MeshInterface::clean() {
    // For example, after pushVert dirty is true, so the next render's clean sends all vertices;
    // the render after that sends nothing.
    if (!dirty) return;
    const GLuint oldVao = currentBinding(GL_VERTEX_ARRAY_BINDING);
    // Vertex array 0 is bound so the index-buffer binding below is not recorded in whatever vertex
    // array was bound. The mesh's own array keeps the index buffer it got during load.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, vboId);
    // The size is in bytes: three vertices take 3 * sizeof(Vertex). An empty list passes 0 bytes
    // and leaves an empty store.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), usage);
    dirty = false;
    glBindVertexArray(oldVao);
}

void MeshInterface::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
    load();
    clean();
    const char* warning = invalidObject();
    if (warning == nullptr && renderOptions->shader == nullptr) warning = "Mesh has no shader";
    if (warning != nullptr) {
        Log::warn(warning);
        return;
    }
    Shader* shader = renderOptions->shader;
    // Checked after the warnings: a zero program returns quietly, before anything is bound.
    if (shader->programId == 0) return;  // a failed link leaves nothing to draw with

    renderOptions->currentVao = vaoId;
    const GLuint oldVao = currentBinding(GL_VERTEX_ARRAY_BINDING);
    glBindVertexArray(vaoId);
    renderOptions->currentProgram = shader->programId;
    glUseProgram(shader->programId);
    // Called after glUseProgram, so the uniforms the shader writes here go to this program.
    shader->clean(matrixStack, renderOptions, this);

    // These act on whatever texture is bound to GL_TEXTURE_2D at this point.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrapMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrapMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));

    // No index range is promised: indices may reach any vertex of the buffer.
    glDrawElements(polygonalDrawMode, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(oldVao);
}

void MeshInterface::configureDefaultVertexAttributes(Shader* shader) {
    // The stride is the whole Vertex: the attributes are interleaved, and each is read at its
    // field's offset.
    constexpr GLsizei stride = sizeof(Vertex);
    velk::configureVertexAttribute(shader->aVertexPositionLocation, 3, offsetof(Vertex, x), vaoId, vboId, stride);
    velk::configureVertexAttribute(shader->aVertexColorLocation, 4, offsetof(Vertex, red), vaoId, vboId, stride);
    velk::configureVertexAttribute(shader->aVertexNormalsLocation, 3, offsetof(Vertex, nx), vaoId, vboId, stride);
    velk::configureVertexAttribute(shader->aVertexUVsLocation, 2, offsetof(Vertex, u), vaoId, vboId, stride);
}

void MeshInterface::pushVert(const Vertex& vertex) {
    // Each pushed vertex gets its own index, so three pushes on an empty mesh give indices 0, 1,
    // 2.
    indices.push_back(static_cast<uint32_t>(vertices.size()));
    vertices.push_back(vertex);
    dirty = true;
}

void MeshInterface::pushTexture2D(Texture* texture) {
    // The mesh's reference on the texture, given back by the release in the destructor.
    ++texture->referenceCount;
    textures.push_back(texture);
    texturesChanged = true;
}

Vertex& MeshInterface::vertexAt(unsigned index) {
    // fatal is called before any access; for example, index 3 on three vertices is out of range.
    if (index >= vertices.size()) velk::fatal("Mesh vertex index out of range");
    return vertices[index];
}

void MeshInterface::setNormal(unsigned index, float x, float y, float z) {
    Vertex& vertex = vertexAt(index);
    vertex.nx = x;
    vertex.ny = y;
    vertex.nz = z;
    dirty = true;
}

void MeshInterface::setUV(unsigned index, float u, float v) {
    Vertex& vertex = vertexAt(index);
    vertex.u = u;
    vertex.v = v;
    dirty = true;
}
