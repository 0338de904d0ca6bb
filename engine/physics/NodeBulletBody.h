// NodeBulletBody.h: a scene-graph entity that may carry one Bullet rigid body and whose
// own Transform follows that body. Depends on Entity, BulletWorld, MeshInterface (only
// for the points of a hull) and Bullet.
//
// The node owns its body, the body's motion state and its collision shape: they are
// deleted after the body has left the world. A new shape is put on the body before the
// old one is deleted. The node holds one count on its world (BulletWorld), so the world
// outlives the body.
#pragma once

#include "engine/core/Entity.h"

#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>

#include <vector>

class BulletWorld;
class MeshInterface;
class btCollisionShape;
class btRigidBody;

class NodeBulletBody : public virtual Entity {
public:
    // Makes the next update copy the body's transform even from a sleeping body.
    bool needsToUpdate = true;
    // The last known body origin; the start position of a new body.
    btVector3 internalPos{0.f, 0.f, 0.f};
    // Counted, not owned; may be null (the body then stays outside any world).
    BulletWorld* world;
    btRigidBody* body = nullptr;
    btCollisionShape* shape = nullptr;
    // Per-axis speed limit of the linear velocity; -1 for none. Limits are speeds: any
    // other negative value counts by its magnitude.
    btVector3 maxVelocity{-1.f, -1.f, -1.f};

    explicit NodeBulletBody(BulletWorld* world);
    // Takes the body out of the world, deletes body, motion state and shape, and gives
    // back the count on the world.
    ~NodeBulletBody() override;

    // A new body of the current shape at internalPos, in the world with the given group
    // and mask, its user pointer this node. An earlier body is taken out and deleted.
    // Without a shape: an error, and no body.
    virtual void createRigidBody(float mass, short collisionGroup, short collisionMask);
    // Moves the body's origin to (x, y, z), or by it when relative, and the node's
    // Transform with it. Without a body: an error, and nothing moves.
    virtual void translatePhysical(float x, float y, float z, bool relative);

    // The convex hull of the mesh's vertex positions, in vertex order.
    void setColliderAsConvexHull(MeshInterface* mesh);
    // The convex hull of the points; an existing body is given the new shape (out of the
    // world and back in with its groups) before the old shape is deleted.
    void setColliderAsConvexHull(const std::vector<glm::vec3>& points);
    // Takes the body out of the world and deletes it with its motion state.
    void deleteRigidBody();
    // deleteRigidBody, then the shape.
    void deleteCollider();

    // Copies the body's origin and rotation onto the node's Transform (a sleeping body
    // only once) and holds the linear velocity within maxVelocity.
    void update(Step* step) override;

private:
    // What the body was added with; it goes back in with them after a shape change.
    int bodyGroup = 0;
    int bodyMask = 0;
};
