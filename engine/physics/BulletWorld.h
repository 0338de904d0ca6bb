// BulletWorld.h: one Bullet discrete dynamics world with the four objects it is built
// from. Depends on NodeResource, Step and Bullet (single precision).
//
// The world is shared by reference count: every NodeBulletBody built on it holds one
// count and gives it back after taking its body out, so the world goes only after the
// last body has left it, whatever the order in which the bodies' owners go. Whoever
// builds a world and puts no body on it releases it once.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/NodeResource.h"

#include <glm/glm.hpp>

class btDbvtBroadphase;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

// The internal step of BulletWorld::update, at most one sub-step.
constexpr float PHYSICS_FIXED_TIME_STEP = 1.0f / 60.0f;

class BulletWorld : public NodeUpdatable, public NodeResource {
public:
    btDefaultCollisionConfiguration* collisionConfig;
    btCollisionDispatcher* dispatcher;
    btDbvtBroadphase* broadphase;
    btSequentialImpulseConstraintSolver* solver;
    btDiscreteDynamicsWorld* world;

    // Auto-release on, count 0.
    explicit BulletWorld(glm::vec3 gravity);
    // Deletes the constraints and collision objects still in the world (and their
    // motion states), then the world and its parts. Shapes are their owners'.
    ~BulletWorld() override;
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // One simulation step of the step's delta time.
    void update(Step* step) override;
};
