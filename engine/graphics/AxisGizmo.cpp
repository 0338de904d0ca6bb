/*
 * Builds one shared shader and line mesh for the axes and hands draw to Transform. Both install
 * and draw build while shader is null. build registers release with the context, and release nulls
 * shader, so the next draw in a new context rebuilds.
 */
#include "engine/graphics/AxisGizmo.h"

#include "engine/core/RenderOptions.h"
#include "engine/core/Transform.h"
#include "engine/core/Velk.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponentMVP.h"
#include "engine/graphics/shader/ShaderComponentTexture.h"

ComponentShaderBase* AxisGizmo::shader = nullptr;
MeshInterface* AxisGizmo::mesh = nullptr;

void AxisGizmo::install() {
    if (shader == nullptr) build();
    Transform::axisGizmoDrawer = draw;
}

void AxisGizmo::build() {
    shader = new ComponentShaderBase(false);
    shader->components.push_back(new ShaderComponentMVP(shader));
    shader->components.push_back(new ShaderComponentTexture(shader));
    shader->compileShader();
    shader->load();

    mesh = new MeshInterface(GL_LINES);
    const float axes[3][3] = {{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}};
    // Each axis runs from the origin to its unit point: six vertices, three GL_LINES segments.
    for (const auto& axis : axes) {
        // The axis's own direction doubles as its colour: x red, y green, z blue.
        const float r = axis[0], g = axis[1], b = axis[2];
        mesh->pushVert({0.f, 0.f, 0.f, r, g, b, 1.f});
        mesh->pushVert({axis[0], axis[1], axis[2], r, g, b, 1.f});
    }
    mesh->dirty = true;
    mesh->configureDefaultVertexAttributes(shader);
    velk::addContextRelease(&AxisGizmo::release);
}

void AxisGizmo::release() {
    delete mesh;
    mesh = nullptr;
    delete shader;
    shader = nullptr;
}

void AxisGizmo::draw(Transform&, MatrixStack* matrixStack, RenderOptions* renderOptions) {
    // A draw after release in a new context rebuilds here, because install is not called again.
    if (shader == nullptr) build();
    Shader* const previousShader = renderOptions->shader;
    renderOptions->shader = shader;
    GLfloat previousWidth = 1.f;
    // The current width is read back so that other line drawing keeps its own width after the
    // gizmo's 5.
    glGetFloatv(GL_LINE_WIDTH, &previousWidth);
    glLineWidth(5.f);
    mesh->render(matrixStack, renderOptions);
    glLineWidth(previousWidth);
    renderOptions->shader = previousShader;
}
