/*
 * Assembles vertex and fragment GLSL from the ordered component list plus an optional geometry
 * component, and stores the texts with setSources. It forwards uniform upload, clean, load and
 * unload to every component. The texts are only strings until Shader::load builds the program, so
 * compileShader must run before the first load. load also calls compileShader again afterwards,
 * which leaves the shader dirty, so the next clean uploads every component's uniforms.
 */
#include "engine/graphics/shader/ComponentShaderBase.h"

#include "engine/graphics/shader/GLSLVocabulary.h"
#include "engine/graphics/shader/GeometryShaderComponent.h"
#include "engine/graphics/shader/ShaderComponent.h"

ComponentShaderBase::ComponentShaderBase(bool autoRelease) : Shader(autoRelease) {}

// Deletes from the back, so later components go before earlier ones; geometryComponent is not
// deleted here.
ComponentShaderBase::~ComponentShaderBase() {
    while (!components.empty()) {
        delete components.back();
        components.pop_back();
    }
}

std::string ComponentShaderBase::buildVertexShaderText() const {
    // With a geometry stage the vertex outputs get the suffix (fragVert becomes fragVertGeo), so
    // that stage can sit between and write the unsuffixed names the fragment stage reads.
    const std::string suffix = geometryComponent != nullptr ? GLSL_GEOMETRY_SUFFIX : GLSL_EMPTY;
    std::string text = "#version 150" + GLSL_NEWLINE;
    text += "in vec3 " + ATTRIBUTE_VERTEX_POSITION + GLSL_LINE_END;
    text += "in vec4 " + ATTRIBUTE_VERTEX_COLOR + GLSL_LINE_END;
    text += "in vec3 " + ATTRIBUTE_VERTEX_NORMALS + GLSL_LINE_END;
    text += "in vec2 " + ATTRIBUTE_VERTEX_UVS + GLSL_LINE_END;
    text += "out vec3 fragVert" + suffix + GLSL_LINE_END;
    text += "out vec3 fragNormal" + suffix + GLSL_LINE_END;
    text += "out vec4 fragColor" + suffix + GLSL_LINE_END;
    text += "out vec2 fragUV" + suffix + GLSL_LINE_END;
    // Geometry declarations come before the components' declarations, but its body is appended
    // after theirs.
    if (geometryComponent != nullptr) text += geometryComponent->getVertexDeclarations();
    for (ShaderComponent* component : components) text += component->getVertexDeclarations();
    text += "void main(){" + GLSL_NEWLINE;
    text += GLSL_TAB + "fragVert" + suffix + "= aVertexPosition" + GLSL_LINE_END;
    text += GLSL_TAB + "fragNormal" + suffix + " = aVertexNormals" + GLSL_LINE_END;
    text += GLSL_TAB + "fragColor" + suffix + "= aVertexColor" + GLSL_LINE_END;
    text += GLSL_TAB + "fragUV" + suffix + " = aVertexUVs" + GLSL_LINE_END;
    for (ShaderComponent* component : components) text += component->getVertexBody();
    if (geometryComponent != nullptr) text += geometryComponent->getVertexBody();
    text += "}";
    return text;
}

std::string ComponentShaderBase::buildFragmentShaderText() const {
    std::string text = "#version 150" + GLSL_NEWLINE;
    text += "in vec3 fragVert" + GLSL_LINE_END;
    text += "in vec3 fragNormal" + GLSL_LINE_END;
    text += "in vec4 fragColor" + GLSL_LINE_END;
    text += "in vec2 fragUV" + GLSL_LINE_END;
    text += "out vec4 " + OUT_COLOR + GLSL_LINE_END;
    for (ShaderComponent* component : components) text += component->getFragmentDeclarations();
    text += "void main(){" + GLSL_NEWLINE;
    text += "vec4 modFrag = fragColor" + GLSL_LINE_END;
    for (ShaderComponent* component : components) text += component->getFragmentBody();
    // outColor starts at white, and each component's getOutColorMod then changes it in list order,
    // after all fragment bodies have worked on modFrag.
    text += OUT_COLOR + " = vec4(1)" + GLSL_LINE_END;
    for (ShaderComponent* component : components) text += component->getOutColorMod();
    text += "}";
    return text;
}

// The three-source setSources also sets hasGeometryShader, so Shader::load compiles a third stage.
// isCompiled is set last because setSources has just cleared it.
void ComponentShaderBase::compileShader() {
    if (geometryComponent != nullptr) {
        std::string geometry = geometryComponent->getGeometryShader();
        std::string fragment = buildFragmentShaderText();
        std::string vertex = buildVertexShaderText();
        setSources(vertex, fragment, geometry);
    } else {
        std::string fragment = buildFragmentShaderText();
        std::string vertex = buildVertexShaderText();
        setSources(vertex, fragment);
    }
    isCompiled = true;
}

void ComponentShaderBase::configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions,
                                            NodeRenderable* node) {
    for (ShaderComponent* component : components) {
        component->configureUniforms(matrixStack, renderOptions, node);
    }
}

void ComponentShaderBase::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
    // The shader-level flag triggers one full upload by every component. Each component's own
    // clean then runs regardless, and the geometry component cleans last.
    if (dirty) {
        configureUniforms(matrixStack, renderOptions, node);
        dirty = false;
    }
    for (ShaderComponent* component : components) component->clean(matrixStack, renderOptions, node);
    if (geometryComponent != nullptr) geometryComponent->clean(matrixStack, renderOptions, node);
}

void ComponentShaderBase::load() {
    // Shader::load returns at once when already loaded, so a second load builds no program but
    // still loads the components and stores the texts again.
    Shader::load();
    for (ShaderComponent* component : components) component->load();
    compileShader();
}

void ComponentShaderBase::unload() {
    for (ShaderComponent* component : components) component->unload();
    Shader::unload();
    // Both dirty levels are set, so the first clean after the next load uploads every uniform
    // again.
    makeDirty();
    for (ShaderComponent* component : components) component->makeDirty();
}
