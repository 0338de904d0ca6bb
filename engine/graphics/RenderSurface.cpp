/*
 * Draws a texture over a whole target frame buffer with a quad whose corners lie at -1 and 1 in x
 * and y. Each render calls load, which on first use loads the shader and builds the vertex array,
 * vertex buffer and index buffer; unload deletes them and unloads the shader. The texture is
 * sampled on unit 0, with the surface's wrapMode, magFilter and minFilter written to it before the
 * draw.
 */
#include "engine/graphics/RenderSurface.h"

#include "engine/graphics/shader/Shader.h"

#include <cassert>
#include <iostream>

namespace {

// True for the four minification filters that read mipmap levels; render regenerates mipmaps only
// for these.
bool usesMipmaps(GLenum minFilter) {
    return minFilter == GL_NEAREST_MIPMAP_NEAREST || minFilter == GL_LINEAR_MIPMAP_NEAREST ||
           minFilter == GL_NEAREST_MIPMAP_LINEAR || minFilter == GL_LINEAR_MIPMAP_LINEAR;
}

}  // namespace

RenderSurface::RenderSurface(Shader* shader) : MeshInterface(GL_QUADS), NodeShadable(shader) {
    assert(shader != nullptr);
    // The surface's own load makes the GL objects it draws with: give back those that
    // the mesh constructor made, so they do not leak.
    MeshInterface::unload();
    // Here v runs from 1 on the top edge to 0 on the bottom, the reverse of the plane mesh,
    // because a frame buffer's colour texture holds its bottom row first.
    pushVert({-1.f, 1.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 1.f, 0.f, 1.f});
    pushVert({1.f, 1.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 1.f, 1.f, 1.f});
    pushVert({1.f, -1.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 1.f, 1.f, 0.f});
    pushVert({-1.f, -1.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 1.f, 0.f, 0.f});
    // Marked unloaded so that the first render's load builds the vertex array and buffers for this
    // shader.
    loaded = false;
}

RenderSurface::~RenderSurface() {
    RenderSurface::unload();
    if (shader != nullptr) shader->release();
    shader = nullptr;
}

void RenderSurface::load() {
    if (!loaded) {
        shader->load();
        glUseProgram(shader->programId);
        glGenVertexArrays(1, &vaoId);
        glBindVertexArray(vaoId);
        glGenBuffers(1, &vboId);
        glBindBuffer(GL_ARRAY_BUFFER, vboId);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     usage);
        glGenBuffers(1, &iboId);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), usage);
        dirty = false;
        // The attributes are set up while the new vertex array and its buffers are bound. The
        // array is unbound afterwards so that later binds leave it unchanged.
        configureDefaultVertexAttributes(shader);
        glBindVertexArray(0);
    }
    loaded = true;
}

void RenderSurface::unload() {
    if (loaded) {
        glDeleteBuffers(1, &iboId);
        glDeleteBuffers(1, &vboId);
        glDeleteVertexArrays(1, &vaoId);
        vaoId = vboId = iboId = 0;
        dirty = true;
        shader->unload();
    }
    loaded = false;
}

void RenderSurface::render(GLuint textureId, GLuint targetFrameBufferId) {
    load();
    clean();
    const char* bad = nullptr;
    // If any of the three names is no longer a live GL object, the message is printed and nothing
    // is drawn.
    if (!glIsVertexArray(vaoId)) {
        bad = "vao bad ";
    } else if (!glIsBuffer(vboId)) {
        bad = "vbo bad";
    } else if (!glIsBuffer(iboId)) {
        bad = "ibo bad";
    }
    if (bad != nullptr) {
        std::cout << bad << "\n" << std::endl;
        return;
    }
    // A program that failed to link draws nothing (fixed function would draw white).
    if (shader->programId == 0) return;

    glUseProgram(shader->programId);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFrameBufferId);
    glBindVertexArray(vaoId);

    glDisable(GL_BLEND);
    // Depth testing is remembered so it can be restored afterwards; blending is not remembered,
    // and is switched back on at the end.
    const bool depthWasOn = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    if (depthWasOn) glDisable(GL_DEPTH_TEST);

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrapMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrapMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));

    clean();
    if (usesMipmaps(minFilter)) glGenerateMipmap(GL_TEXTURE_2D);
    glDrawRangeElements(GL_QUADS, 0, 4, 4, GL_UNSIGNED_INT, nullptr);

    if (depthWasOn) glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBindVertexArray(0);
}
