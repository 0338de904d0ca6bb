// Shader.h: the engine's GPU program, a reference-counted resource built from
// vertex, fragment and optional geometry texts (files sharing a base path, or
// strings), plus the uniform-upload protocol every drawer follows:
// glUseProgram(programId), then clean(), then draw. Also the two free helpers
// for uniform array element names and vertex attribute wiring.
// Depends on NodeResource, FileUtils, Log (fatal stop) and GLEW; needs the GL
// context current for load, unload and destruction of a loaded shader.
#pragma once

#include "engine/core/NodeResource.h"

#include <GL/glew.h>

#include <cstddef>
#include <string>
#include <vector>

class MatrixStack;
class RenderOptions;
class NodeRenderable;

class Shader : public NodeResource {
public:
    GLint numLightsLocation = -1;
    GLint aVertexPositionLocation = -1;
    GLint aVertexColorLocation = -1;
    GLint aVertexNormalsLocation = -1;
    GLint aVertexUVsLocation = -1;
    // 0 until loaded, after unloading, and after a failed compile or link (nothing
    // draws with 0).
    GLuint programId = 0;
    bool hasGeometryShader = false;
    bool dirty = false;
    std::string vertSource;
    std::string fragSource;
    std::string geomSource;
    // Set only for texts assembled from components (ComponentShaderBase::compileShader).
    bool isCompiled = false;

    // Empty texts, to be supplied later (component shaders).
    explicit Shader(bool autoRelease);
    // Reads base + ".vert", base + ".frag" and, only with a geometry stage, base + ".geom".
    Shader(const std::string& baseFilename, bool hasGeometryShader, bool autoRelease);
    Shader(const std::string& vertexSource, const std::string& fragmentSource, bool autoRelease);
    // A literal second argument would otherwise convert to bool and pick the file constructor.
    Shader(const std::string& vertexSource, const char* fragmentSource, bool autoRelease)
        : Shader(vertexSource, std::string(fragmentSource), autoRelease) {}
    // Deletes the program it still owns (a context must be current then).
    ~Shader() override;

    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Store new texts; they take effect at the next load after an unload.
    void setSources(const std::string& vertexSource, const std::string& fragmentSource);
    void setSources(const std::string& vertexSource, const std::string& fragmentSource,
                    const std::string& geometrySource);

    // Builds the program from the current texts; compile and link failures are
    // printed on standard output and leave the shader loaded with programId 0: a
    // stage that does not compile fails the whole program.
    void load() override;
    // Deletes the program; prints "not actually a shader?" when there is none.
    void unload() override;

    // Uploads this shader's uniforms for node; the plain shader has none.
    virtual void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions,
                                   NodeRenderable* node);
    // Uploads through configureUniforms only while dirty, then clears the flag.
    virtual void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node);
    virtual void makeDirty();

    // Compiles one stage; on failure prints the report, deletes the object and
    // returns FAILED_STAGE.
    static GLuint compileStage(GLenum type, const char* source, int length);
    // The all-ones name returned for a stage that did not compile.
    static constexpr GLuint FAILED_STAGE = 0xFFFFFFFFu;

private:
    void deleteProgram();
    // Links the compiled stages; prints the log and returns 0 when the link fails.
    static GLuint linkProgram(const std::vector<GLuint>& stages);
};

namespace velk {

// "lights[].position" with 2 gives "lights[2].position": the index goes before the
// first "]". A name without "]" is a fatal error ("string not an array reference").
std::string arrayReferenceName(const std::string& name, unsigned long index);

// Points the float attribute at location to vbo inside vao (size floats at byte
// offset within a vertex of stride bytes); the previous vertex array and array
// buffer bindings are put back. Location -1 does nothing.
void configureVertexAttribute(GLint location, GLint size, std::size_t offset, GLuint vao, GLuint vbo,
                              GLsizei stride);

}  // namespace velk
