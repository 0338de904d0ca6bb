// MeshEntity.h: the scene node that puts a mesh on screen: an Entity holding one mesh
// under a transform of its own and one shader, which it hands down while its subtree is
// drawn; it keeps the mesh's vertex attributes pointed at that shader and loads and
// unloads both with itself. Depends on Entity, NodeShadable, MeshInterface and Shader.
// The entity holds one reference on the mesh (given back through its child transform)
// and one on the shader.
#pragma once

#include "engine/core/Entity.h"
#include "engine/graphics/shader/NodeShadable.h"

class MeshInterface;
class Shader;

class MeshEntity : public NodeShadable, public Entity {
public:
    MeshInterface* mesh;
    // The wrapper transform that holds the mesh; owned by the child transform.
    Transform* meshTransform;

    // mesh must not be null; shader may be (a warning then says that the attributes are
    // not configured: set a shader and load the entity before drawing).
    MeshEntity(MeshInterface* mesh, Shader* shader, bool configureDefaultAttributes = true);
    ~MeshEntity() override;

    // Null drops the shader. Only shaders assembled from components can be set (fatal
    // otherwise). With configureDefaultAttributes the mesh's attributes are pointed at
    // the new shader, also when the entity is already loaded.
    virtual void setShader(Shader* shader, bool configureDefaultAttributes = true);

    // Draws the subtree with the override shader of the pass, else its own, and puts the
    // pass's shader back afterwards.
    void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
    // Loads mesh and shader and connects them once; the child transform on every call.
    void load() override;
    // Unloads the shader (also for every other holder), the mesh and the child transform.
    void unload() override;

protected:
    // Loads mesh and shader where needed and points the mesh's attributes at the shader.
    void connectShader();
};
