// BulletDebugDrawer.h: Bullet's debug-draw interface drawn with immediate-mode OpenGL,
// as a scene-graph entity: its render asks the world to draw itself and Bullet calls
// back the drawing operations for whatever the debug mode selects. Depends on Entity,
// MatrixStack, RenderOptions, ComponentShaderBase (projection and texture components),
// Bullet and a compatibility GL context (immediate mode).
//
// Its owner installs it as the world's debug drawer; it does not register itself.
#pragma once

#include "engine/core/Entity.h"

#include <LinearMath/btIDebugDraw.h>

class ComponentShaderBase;
class MatrixStack;
class RenderOptions;
class btCollisionWorld;

class BulletDebugDrawer : public btIDebugDraw, public Entity {
public:
    // Bullet's debug-mode bits; 0 draws nothing.
    int debugMode = 0;
    // The world to draw; not owned.
    btCollisionWorld* world;
    // Held only while a render is in progress.
    MatrixStack* matrixStack = nullptr;
    RenderOptions* renderOptions = nullptr;
    // Owned; compiled and loaded by the constructor, so a context must be current.
    ComponentShaderBase* shader;

    explicit BulletDebugDrawer(btCollisionWorld* world);
    ~BulletDebugDrawer() override;

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
                  const btVector3& toColor) override;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
    void drawSphere(const btVector3& p, btScalar radius, const btVector3& color) override;
    void drawTriangle(const btVector3& v0, const btVector3& v1, const btVector3& v2, const btVector3& color,
                      btScalar alpha) override;
    void drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar distance, int lifeTime,
                          const btVector3& color) override;
    // Writes the text and a newline to standard output.
    void reportErrorWarning(const char* warningString) override;
    // Only sets the raster position; the text is not drawn.
    void draw3dText(const btVector3& location, const char* textString) override;
    void setDebugMode(int mode) override;
    int getDebugMode() const override;

    // Draws the world with the drawer's shader and a 2.5 px line width, without depth
    // testing; puts the line width and the depth test back. The drawer's shader stays
    // current and in renderOptions->shader. The child Transform is not drawn.
    void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
    void load() override;
    void unload() override;
};
