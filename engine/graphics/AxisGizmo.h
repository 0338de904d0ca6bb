// AxisGizmo.h: the debug axes that every drawn Transform adds while Transform::drawGizmos
// is set: three lines one unit long along the transform's own x (red), y (green) and z
// (blue), drawn at line width 5. Depends on Transform, ComponentShaderBase (projection
// and texture components) and MeshInterface; building and drawing need the GL context.
//
// How it is hooked in: the scene graph lives in the core library, which cannot reach
// the graphics library, so Transform only calls the function in
// Transform::axisGizmoDrawer. AxisGizmo::install puts AxisGizmo::draw there and builds
// the shader and the mesh, which are kept as long as their GL context (the program has
// one for the whole process). The engine calls it once after start-up, when the context
// is current; until then no axes are drawn.
#pragma once

class ComponentShaderBase;
class MatrixStack;
class MeshInterface;
class RenderOptions;
class Transform;

class AxisGizmo {
public:
    // Built by the first install or draw in a context; given back by release.
    static ComponentShaderBase* shader;
    static MeshInterface* mesh;

    // Builds the gizmo when it does not exist yet and installs the drawer; repeat calls
    // change nothing.
    static void install();
    // Draws the axes with the model matrix already applied to matrixStack, then puts the
    // line width and renderOptions->shader back as they were.
    static void draw(Transform& transform, MatrixStack* matrixStack, RenderOptions* renderOptions);
    // Deletes the shader and the mesh while their context is current; the drawer stays
    // installed and builds them anew in the next context. Registered with
    // velk::addContextRelease by the build, so it runs when the context goes.
    static void release();

private:
    static void build();
};
