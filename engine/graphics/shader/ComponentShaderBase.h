// ComponentShaderBase.h: a Shader whose texts are assembled from an ordered list of
// ShaderComponents; the list order is the order of the text at every place and of
// the uniform uploads. Depends on Shader, ShaderComponent, GeometryShaderComponent.
//
// Two dirty levels: the shader's flag makes the next clean upload every component,
// a component's own flag makes its own clean upload it alone.
#pragma once

#include "engine/graphics/shader/Shader.h"

#include <string>
#include <vector>

class GeometryShaderComponent;
class ShaderComponent;

class ComponentShaderBase : public Shader {
public:
    // Optional geometry stage; not owned.
    GeometryShaderComponent* geometryComponent = nullptr;
    // Appended to by the builder before compileShader; owned (deleted last first).
    std::vector<ShaderComponent*> components;

    explicit ComponentShaderBase(bool autoRelease);
    ~ComponentShaderBase() override;

    std::string buildVertexShaderText() const;
    std::string buildFragmentShaderText() const;
    // Stores the assembled texts (no GL work): dirty and compiled afterwards.
    void compileShader();

    // Every component uploads, in list order.
    void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
    // A dirty shader uploads everything; then each component's own clean.
    void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
    // Builds the program (when not loaded), loads the components, compiles again.
    void load() override;
    // Unloads the components and the program; everything becomes dirty.
    void unload() override;
};
