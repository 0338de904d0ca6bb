// GeometryShaderComponent.h: an optional geometry stage for a ComponentShaderBase.
// Depends on nothing of the engine but the three render-pass types (declared only).
// Its vertex stage writes fragVertGeo, fragNormalGeo, fragColorGeo and fragUVGeo;
// the geometry text reads them and writes fragVert, fragNormal, fragColor and
// fragUV for the fragment stage. The shader does not own it: whoever makes one
// deletes it after the shader.
#pragma once

#include <string>

class MatrixStack;
class RenderOptions;
class NodeRenderable;

class GeometryShaderComponent {
public:
    virtual ~GeometryShaderComponent() = default;

    // The whole geometry-stage text.
    virtual std::string getGeometryShader() = 0;
    virtual std::string getVertexDeclarations() = 0;
    virtual std::string getVertexBody() = 0;
    // Called after the shader's components at every draw.
    virtual void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) = 0;
};
