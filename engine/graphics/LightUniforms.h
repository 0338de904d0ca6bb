// LightUniforms.h: writes a pass's lights and a mesh's materials into the GLSL arrays
// "lights" and "materials" of the shader in use. Called by the lighting components after
// the shader's program was made current. Depends on Light, Material, MeshInterface, Shader
// and the GLSL vocabulary; needs a current GL context.
#pragma once

class MeshInterface;
class NodeRenderable;
class RenderOptions;

namespace velk {

// Nothing for a node that is not a mesh or a pass without a light list. Otherwise writes
// "numLights" and every dirty light (clearing its flag) into renderOptions->shader.
// The arrays hold MAX_LIGHTS entries: a longer list is cut to its first MAX_LIGHTS lights
// with a warning, and the rest stay dirty.
void configureLights(RenderOptions* renderOptions, NodeRenderable* node);
// Writes "numMaterials" and all the mesh's materials (no dirty flag), cut to
// MAX_MATERIALS with a warning like the lights.
void configureMaterials(RenderOptions* renderOptions, MeshInterface* mesh);

}  // namespace velk
