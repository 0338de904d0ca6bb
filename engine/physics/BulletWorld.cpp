/*
 * Builds a Bullet discrete dynamics world from a default collision configuration, a dispatcher, a
 * dynamic-tree broadphase and a sequential-impulse solver, and steps it once per update. Teardown
 * runs in reverse order of construction, because the world refers to all four of those parts.
 */
#include "engine/physics/BulletWorld.h"

#include "engine/core/Step.h"

#include <btBulletDynamicsCommon.h>

BulletWorld::BulletWorld(glm::vec3 gravity)
    : NodeResource(true),
      collisionConfig(new btDefaultCollisionConfiguration()),
      dispatcher(new btCollisionDispatcher(collisionConfig)),
      broadphase(new btDbvtBroadphase()),
      solver(new btSequentialImpulseConstraintSolver()),
      world(new btDiscreteDynamicsWorld(dispatcher, broadphase, solver, collisionConfig)) {
    world->setGravity(btVector3(gravity.x, gravity.y, gravity.z));
}

BulletWorld::~BulletWorld() {
    // Constraints are removed before bodies because each constraint refers to bodies; walking down
    // from the last index keeps the remaining indices valid while entries are removed.
    for (int i = world->getNumConstraints() - 1; i >= 0; --i) {
        btTypedConstraint* constraint = world->getConstraint(i);
        world->removeConstraint(constraint);
        delete constraint;
    }
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i) {
        btCollisionObject* object = world->getCollisionObjectArray()[i];
        btRigidBody* body = btRigidBody::upcast(object);
        if (body != nullptr && body->getMotionState() != nullptr) delete body->getMotionState();
        world->removeCollisionObject(object);
        delete object;
    }
    delete world;
    delete solver;
    delete broadphase;
    delete dispatcher;
    delete collisionConfig;
}

void BulletWorld::update(Step* step) {
    // At most one fixed step of 1/60 s runs per call, so a delta of 1/30 s advances the simulation
    // by only 1/60 s.
    world->stepSimulation(static_cast<float>(step->deltaTime), 1, PHYSICS_FIXED_TIME_STEP);
}
