// ShaderComponent.h: one GLSL building block of a ComponentShaderBase: text for
// the five places of the generated vertex and fragment shaders, and the upload of
// its own uniforms. Depends on Node.h; owned and deleted by its shader.
#pragma once

#include "engine/core/Node.h"

#include <GL/glew.h>

#include <string>

class ComponentShaderBase;
class MatrixStack;
class RenderOptions;
class NodeRenderable;

class ShaderComponent : public NodeLoadable {
public:
    // The owning shader (not counted); components look their uniforms up in its program.
    ComponentShaderBase* shader;
    // Upload this component's uniforms at its next clean.
    bool dirty = true;

    explicit ShaderComponent(ComponentShaderBase* shader);

    ShaderComponent(const ShaderComponent&) = delete;
    ShaderComponent& operator=(const ShaderComponent&) = delete;

    // Components override load to look their uniform locations up in shader's program.
    void load() override;
    void unload() override;

    virtual std::string getVertexDeclarations() = 0;
    virtual std::string getFragmentDeclarations() = 0;
    // Vertex main, after the varyings are copied.
    virtual std::string getVertexBody() = 0;
    // Fragment main, where the working colour modFrag may change.
    virtual std::string getFragmentBody() = 0;
    // Fragment main, after outColor is set to white.
    virtual std::string getOutColorMod() = 0;
    // Uploads into the current program.
    virtual void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions,
                                   NodeRenderable* node) = 0;
    // Uploads only while dirty; components whose values depend on the drawn object
    // override it to upload every draw.
    virtual void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node);

    // Call after changing a value this component uploads: marks the owning shader
    // and this component for upload.
    void makeDirty();

protected:
    // The uniform's location in the owning shader's program; -1 without a program
    // (after a failed link), where asking GL would only leave an error behind.
    GLint uniformLocation(const std::string& name) const;
};
