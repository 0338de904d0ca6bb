/*
 * Receives Bullet's debug-draw callbacks and draws them with immediate-mode OpenGL under the
 * drawer's own shader, which has a projection component and a texture component. render saves the
 * line width and the depth-test state, then makes the shader current. It uploads the shader's
 * uniforms once with this drawer as the node and asks the world to draw itself. Bullet calls the
 * draw methods from inside debugDrawWorld, and after that call returns render restores the saved
 * state.
 */
#include "engine/physics/BulletDebugDrawer.h"

#include "engine/core/RenderOptions.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponentMVP.h"
#include "engine/graphics/shader/ShaderComponentTexture.h"

#include <GL/glew.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdio>

// Both components are added before compileShader, because the shader text is assembled from its
// components.
BulletDebugDrawer::BulletDebugDrawer(btCollisionWorld* world) : world(world), shader(new ComponentShaderBase(false)) {
    shader->components.push_back(new ShaderComponentMVP(shader));
    shader->components.push_back(new ShaderComponentTexture(shader));
    shader->compileShader();
    shader->load();
}

BulletDebugDrawer::~BulletDebugDrawer() {
    delete shader;
    shader = nullptr;
}

void BulletDebugDrawer::render(MatrixStack* stack, RenderOptions* options) {
    GLfloat previousWidth = 1.f;
    // The current width and the depth-test state are read first, so render can put them back after
    // drawing.
    glGetFloatv(GL_LINE_WIDTH, &previousWidth);
    glLineWidth(2.5f);
    const bool depthWasOn = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    if (depthWasOn) glDisable(GL_DEPTH_TEST);

    matrixStack = stack;
    renderOptions = options;
    // The drawer's shader becomes the pass shader, and clean uploads the matrices from the stack
    // once, so every primitive of this world draw uses the same matrices.
    options->shader = shader;
    glUseProgram(shader->programId);
    shader->clean(stack, options, this);
    world->debugDrawWorld();
    matrixStack = nullptr;
    renderOptions = nullptr;

    if (depthWasOn) glEnable(GL_DEPTH_TEST);
    glLineWidth(previousWidth);
}

void BulletDebugDrawer::load() {
    shader->load();
    childTransform->load();
    NodeLoadable::load();
}

void BulletDebugDrawer::unload() {
    shader->unload();
    childTransform->unload();
    NodeLoadable::unload();
}

void BulletDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
                                 const btVector3& toColor) {
    // Each end of the line gets its own colour, both fully opaque.
    glBegin(GL_LINES);
    glColor4f(fromColor.x(), fromColor.y(), fromColor.z(), 1.f);
    glVertex3d(from.x(), from.y(), from.z());
    glColor4f(toColor.x(), toColor.y(), toColor.z(), 1.f);
    glVertex3d(to.x(), to.y(), to.z());
    glEnd();
}

void BulletDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& color) {
    drawLine(from, to, color, color);
}

void BulletDebugDrawer::drawSphere(const btVector3& p, btScalar radius, const btVector3& color) {
    // Six bands of six quads; the first band starts one band below the south pole and
    // each band's longitudes one step before 0.
    constexpr int lats = 5;
    constexpr int longs = 5;
    constexpr float pi = static_cast<float>(M_PI);
    glColor4f(color.x(), color.y(), color.z(), 1.f);
    // The translation places the sphere at p while the vertices are computed around the origin;
    // the push and pop keep that translation out of later drawing.
    glPushMatrix();
    glTranslatef(p.x(), p.y(), p.z());
    for (int i = 0; i <= lats; ++i) {
        const float lat0 = pi * (static_cast<float>(i - 1) / lats - 0.5f);
        const float z0 = std::sin(lat0) * radius;
        const float zr0 = std::cos(lat0) * radius;
        const float lat1 = pi * (static_cast<float>(i) / lats - 0.5f);
        const float z1 = std::sin(lat1) * radius;
        const float zr1 = std::cos(lat1) * radius;
        glBegin(GL_QUAD_STRIP);
        for (int j = 0; j <= longs; ++j) {
            const float lng = 2 * pi * static_cast<float>(j - 1) / longs;
            const float x = std::cos(lng);
            const float y = std::sin(lng);
            // The normal equals the vertex position, so it points outwards but has length radius
            // rather than 1.
            glNormal3f(x * zr0, y * zr0, z0);
            glVertex3f(x * zr0, y * zr0, z0);
            glNormal3f(x * zr1, y * zr1, z1);
            glVertex3f(x * zr1, y * zr1, z1);
        }
        glEnd();
    }
    glPopMatrix();
}

void BulletDebugDrawer::drawTriangle(const btVector3& v0, const btVector3& v1, const btVector3& v2,
                                     const btVector3& color, btScalar alpha) {
    // The face normal follows the winding order v0, v1, v2 by the right-hand rule.
    const btVector3 n = (v1 - v0).cross(v2 - v0).normalized();
    glBegin(GL_TRIANGLES);
    glColor4f(color.x(), color.y(), color.z(), alpha);
    glNormal3d(n.x(), n.y(), n.z());
    glVertex3d(v0.x(), v0.y(), v0.z());
    glVertex3d(v1.x(), v1.y(), v1.z());
    glVertex3d(v2.x(), v2.y(), v2.z());
    glEnd();
}

void BulletDebugDrawer::drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar, int,
                                         const btVector3& color) {
    // A contact is drawn as a line from pointOnB to pointOnB + normalOnB; the distance and
    // lifetime arguments are not used.
    const btVector3 to = pointOnB + normalOnB;
    glColor4f(color.x(), color.y(), color.z(), 1.f);
    glBegin(GL_LINES);
    glVertex3d(pointOnB.x(), pointOnB.y(), pointOnB.z());
    glVertex3d(to.x(), to.y(), to.z());
    glEnd();
}

void BulletDebugDrawer::reportErrorWarning(const char* warningString) {
    // Flushing at once makes the warning appear even when more output is still buffered.
    std::printf("%s\n", warningString);
    std::fflush(stdout);
}

void BulletDebugDrawer::draw3dText(const btVector3& location, const char*) {
    glRasterPos3f(location.x(), location.y(), location.z());
}

void BulletDebugDrawer::setDebugMode(int mode) { debugMode = mode; }

int BulletDebugDrawer::getDebugMode() const { return debugMode; }
