/*
 * Keeps the GLSL texts of a program and turns them into a GL program on load. Each stage is
 * compiled separately, the stages are linked only when all compiled, and the attribute locations
 * are then queried. Sources come from a constructor (none, baseFilename plus .vert/.frag/.geom
 * files, or two strings) or from setSources, which marks the shader dirty and uncompiled. load and
 * unload toggle loaded, and clean runs configureUniforms once per dirty period. The free helpers
 * build indexed uniform names and set up vertex attributes while restoring the previous bindings.
 */
#include "engine/graphics/shader/Shader.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/graphics/shader/GLSLVocabulary.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <iostream>
#include <vector>

namespace {

// The info log of a shader or program object, without GL's terminating zero.
std::string infoLog(GLuint object, bool isProgram) {
    // The reported length includes GL's terminating zero; building the string from the written
    // count drops it.
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // A length of zero means there is no log, so the log query is skipped.
    if (length <= 0) return std::string();
    std::vector<GLchar> text(static_cast<std::size_t>(length));
    GLsizei written = 0;
    if (isProgram) {
        glGetProgramInfoLog(object, length, &written, text.data());
    } else {
        glGetShaderInfoLog(object, length, &written, text.data());
    }
    return std::string(text.data(), static_cast<std::size_t>(written));
}

}  // namespace

Shader::Shader(bool autoRelease) : NodeResource(autoRelease) {}

Shader::Shader(const std::string& baseFilename, bool hasGeometryShader, bool autoRelease)
    : NodeResource(autoRelease) {
    std::string vert = FileUtils::readFile(baseFilename + ".vert");
    std::string frag = FileUtils::readFile(baseFilename + ".frag");
    if (hasGeometryShader) {
        setSources(vert, frag, FileUtils::readFile(baseFilename + ".geom"));
    } else {
        setSources(vert, frag);
    }
}

Shader::Shader(const std::string& vertexSource, const std::string& fragmentSource, bool autoRelease)
    : NodeResource(autoRelease) {
    setSources(vertexSource, fragmentSource);
}

Shader::~Shader() {
    // Only with a context: at process end the context may already be gone, and
    // then the program went with it.
    if (programId != 0 && glfwGetCurrentContext() != nullptr) deleteProgram();
}

void Shader::deleteProgram() {
    if (glIsProgram(programId)) glDeleteProgram(programId);
    programId = 0;
}

void Shader::setSources(const std::string& vertexSource, const std::string& fragmentSource) {
    vertSource = vertexSource;
    fragSource = fragmentSource;
    geomSource.clear();
    hasGeometryShader = false;
    dirty = true;
    isCompiled = false;
}

void Shader::setSources(const std::string& vertexSource, const std::string& fragmentSource,
                        const std::string& geometrySource) {
    vertSource = vertexSource;
    fragSource = fragmentSource;
    geomSource = geometrySource;
    hasGeometryShader = true;
    dirty = true;
    isCompiled = false;
}

GLuint Shader::compileStage(GLenum type, const char* source, int length) {
    GLuint stage = glCreateShader(type);
    // The explicit length means the source need not be zero-terminated.
    glShaderSource(stage, 1, &source, &length);
    glCompileShader(stage);
    GLint status = GL_FALSE;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) return stage;

    std::cout << "\tERROR: Shader could not be compiled." << "\n\n"
              << std::string(source, static_cast<std::size_t>(length)) << "\n\n"
              << "\n"
              << infoLog(stage, false) << std::endl;
    glDeleteShader(stage);
    // The stage object is already deleted; load finds this marker and links nothing.
    return FAILED_STAGE;
}

void Shader::load() {
    // A loaded shader is not rebuilt: new sources take effect only after unload and load.
    if (loaded) return;

    std::vector<GLuint> stages;
    stages.push_back(compileStage(GL_VERTEX_SHADER, vertSource.data(), static_cast<int>(vertSource.size())));
    stages.push_back(compileStage(GL_FRAGMENT_SHADER, fragSource.data(), static_cast<int>(fragSource.size())));
    if (hasGeometryShader) {
        stages.push_back(compileStage(GL_GEOMETRY_SHADER, geomSource.data(), static_cast<int>(geomSource.size())));
    }

    const bool allCompiled = std::find(stages.begin(), stages.end(), FAILED_STAGE) == stages.end();
    // Mesa would link the remaining stages alone and draw garbage: a stage that did not
    // compile leaves no program, as a failed link does.
    programId = allCompiled ? linkProgram(stages) : 0;
    // Deleting attached stages only flags them, and GL frees them with the program.
    for (GLuint stage : stages) {
        if (stage != FAILED_STAGE) glDeleteShader(stage);
    }

    if (programId != 0) {
        // Each location is -1 when the linked program does not use that attribute.
        aVertexPositionLocation = glGetAttribLocation(programId, ATTRIBUTE_VERTEX_POSITION.c_str());
        aVertexColorLocation = glGetAttribLocation(programId, ATTRIBUTE_VERTEX_COLOR.c_str());
        aVertexNormalsLocation = glGetAttribLocation(programId, ATTRIBUTE_VERTEX_NORMALS.c_str());
        aVertexUVsLocation = glGetAttribLocation(programId, ATTRIBUTE_VERTEX_UVS.c_str());
        numLightsLocation = glGetUniformLocation(programId, UNIFORM_NUM_LIGHTS.c_str());
    } else {
        // loaded is still set below, so another load returns at once until unload.
        aVertexPositionLocation = aVertexColorLocation = aVertexNormalsLocation = aVertexUVsLocation = -1;
        numLightsLocation = -1;
    }
    loaded = true;
}

GLuint Shader::linkProgram(const std::vector<GLuint>& stages) {
    GLuint program = glCreateProgram();
    for (GLuint stage : stages) glAttachShader(program, stage);
    glLinkProgram(program);

    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        std::string log = infoLog(program, true);
        glDeleteProgram(program);
        std::cout << log << std::flush;
        return 0;  // never leave a deleted name for a drawer to use
    }
    // Vertex and fragment only: a geometry stage stays attached, marked for deletion
    // by the caller, and goes when the program is deleted.
    glDetachShader(program, stages[0]);
    glDetachShader(program, stages[1]);
    return program;
}

void Shader::unload() {
    if (!loaded) return;
    // A failed build left programId 0, so unload only prints and clears loaded.
    if (programId != 0 && glIsProgram(programId)) {
        glDeleteProgram(programId);
        programId = 0;
        numLightsLocation = -1;
        aVertexPositionLocation = aVertexColorLocation = aVertexNormalsLocation = aVertexUVsLocation = -1;
        dirty = true;
        isCompiled = false;
    } else {
        std::cout << "not actually a shader?" << "\n\n" << std::flush;
    }
    loaded = false;
}

void Shader::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {}

// The upload runs once; later calls do nothing until makeDirty, setSources or unload set dirty
// again.
void Shader::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
    if (dirty) {
        configureUniforms(matrixStack, renderOptions, node);
        dirty = false;
    }
}

void Shader::makeDirty() { dirty = true; }

// Inserts the decimal index before the first ']': ("materials[].materialType", 3) gives
// "materials[3].materialType".
std::string velk::arrayReferenceName(const std::string& name, unsigned long index) {
    std::size_t bracket = name.find(']');
    if (bracket == std::string::npos) velk::fatal("string not an array reference");
    return name.substr(0, bracket) + std::to_string(index) + name.substr(bracket);
}

void velk::configureVertexAttribute(GLint location, GLint size, std::size_t offset, GLuint vao, GLuint vbo,
                                    GLsizei stride) {
    // -1 means the program lacks this attribute; nothing is bound or changed.
    if (location == -1) return;
    GLint previousVao = 0;
    GLint previousVbo = 0;
    // The current VAO and VBO are saved and rebound at the end, so the caller's bindings survive.
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousVao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousVbo);

    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    // With a VBO bound, the pointer argument is a byte offset into it; for Vertex normals that is
    // offset 28, size 3, stride 48.
    glVertexAttribPointer(static_cast<GLuint>(location), size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));

    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousVbo));
    glBindVertexArray(static_cast<GLuint>(previousVao));
}
