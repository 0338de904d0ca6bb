/*
 * Ties one Bullet rigid body to a scene node. createRigidBody builds the body from the current
 * shape at internalPos, and setColliderAsConvexHull swaps in a new shape. update copies the body's
 * transform back onto the node's Transform at each step. The world is counted by hand: the
 * constructor takes one count, and the destructor gives it back only after the body and the shape
 * are gone. The body's user pointer is set to this node.
 */
#include "engine/physics/NodeBulletBody.h"

#include "engine/core/Log.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/physics/BulletWorld.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

NodeBulletBody::NodeBulletBody(BulletWorld* world) : world(world) {
    if (world != nullptr) ++world->referenceCount;
}

NodeBulletBody::~NodeBulletBody() {
    deleteCollider();
    if (world != nullptr) world->release();
    world = nullptr;
}

void NodeBulletBody::createRigidBody(float mass, short collisionGroup, short collisionMask) {
    if (shape == nullptr) {
        Log::error("A rigid body needs a collision shape");
        return;
    }
    // Any earlier body leaves the world and is deleted first, so calling this again rebuilds the
    // body with a new mass or new groups.
    deleteRigidBody();
    btTransform start;
    start.setIdentity();
    start.setOrigin(internalPos);
    auto* motionState = new btDefaultMotionState(start, btTransform::getIdentity());
    btVector3 inertia(0.f, 0.f, 0.f);
    // A mass of 0 makes a static body and keeps zero inertia; concave shapes also keep zero
    // inertia.
    if (mass != 0.f && !shape->isConcave()) shape->calculateLocalInertia(mass, inertia);
    body = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(mass, motionState, shape, inertia));
    bodyGroup = collisionGroup;
    bodyMask = collisionMask;
    if (world != nullptr) world->world->addRigidBody(body, bodyGroup, bodyMask);
    body->setUserPointer(this);
}

void NodeBulletBody::translatePhysical(float x, float y, float z, bool relative) {
    if (body == nullptr) {
        Log::error("Cannot translate a physics node that has no body");
        return;
    }
    btTransform& transform = body->getWorldTransform();
    const btVector3 v(x, y, z);
    // The world transform is edited in place, so the body moves at once; relative (0, 1, 0) from
    // origin (2, 0, 0) gives (2, 1, 0), which is then copied to the Transform.
    transform.setOrigin(relative ? transform.getOrigin() + v : v);
    const btVector3& origin = transform.getOrigin();
    childTransform->translate(origin.x(), origin.y(), origin.z(), false);
}

void NodeBulletBody::setColliderAsConvexHull(MeshInterface* mesh) {
    std::vector<glm::vec3> points;
    points.reserve(mesh->vertices.size());
    for (const Vertex& vertex : mesh->vertices) points.emplace_back(vertex.x, vertex.y, vertex.z);
    setColliderAsConvexHull(points);
}

void NodeBulletBody::setColliderAsConvexHull(const std::vector<glm::vec3>& points) {
    auto* hull = new btConvexHullShape();
    // The second argument recomputes the hull's local bounds after each point is added.
    for (const glm::vec3& p : points) hull->addPoint(btVector3(p.x, p.y, p.z), true);
    btCollisionShape* const old = shape;
    shape = hull;
    if (body != nullptr) {
        // The broadphase keeps the body's bounds: out, new shape, back in.
        const bool inWorld = world != nullptr && body->isInWorld();
        if (inWorld) world->world->removeRigidBody(body);
        body->setCollisionShape(shape);
        if (inWorld) world->world->addRigidBody(body, bodyGroup, bodyMask);
    }
    // The old shape is deleted only after the body holds the new one, so the body never refers to
    // a freed shape.
    delete old;
}

void NodeBulletBody::deleteRigidBody() {
    if (body == nullptr) return;
    if (world != nullptr && body->isInWorld()) world->world->removeRigidBody(body);
    delete body->getMotionState();
    delete body;
    body = nullptr;
}

void NodeBulletBody::deleteCollider() {
    deleteRigidBody();
    delete shape;
    shape = nullptr;
}

void NodeBulletBody::update(Step*) {
    if (body == nullptr) return;
    const int state = body->getActivationState();
    // A sleeping or disabled body has not moved, so the copy is skipped unless needsToUpdate asks
    // for one.
    if ((state == ISLAND_SLEEPING || state == DISABLE_SIMULATION) && !needsToUpdate) return;

    const btTransform& transform = body->getWorldTransform();
    const btQuaternion q = transform.getRotation();
    internalPos = transform.getOrigin();
    childTransform->translate(internalPos.x(), internalPos.y(), internalPos.z(), false);

    btVector3 v = body->getLinearVelocity();
    for (int axis = 0; axis < 3; ++axis) {
        // -1 means no limit on that axis; a limit of 5 with a velocity of -8 clamps the velocity
        // to -5, keeping its sign.
        if (maxVelocity[axis] == -1.f) continue;
        const btScalar limit = std::fabs(maxVelocity[axis]);
        if (std::fabs(v[axis]) > limit) v[axis] = v[axis] >= 0.f ? limit : -limit;
    }
    body->setLinearVelocity(v);

    // The glm::quat constructor takes w first, while the Bullet getters are read here in the order
    // w, x, y, z.
    childTransform->setOrientation(glm::quat(q.w(), q.x(), q.y(), q.z()));
    needsToUpdate = false;
}
