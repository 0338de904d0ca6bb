// The physics world and its bodies without a GL context: static and dynamic bodies and
// the transforms that follow them, the velocity limit, and the lifetimes of world,
// bodies, motion states and shapes, counted through Bullet's allocator.
#include "engine/core/Log.h"
#include "engine/core/Step.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/NodeBulletBody.h"

#include "BulletAllocations.h"
#include "support/TestSupport.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>
#include <vector>

using velk::test::liveBulletBlocks;

namespace {

// The eight corners of a box with half extents h, centred on the origin.
std::vector<glm::vec3> boxPoints(float h) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 8; ++i) points.emplace_back(i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h);
    return points;
}

// A node with a body of the given mass, in the world.
std::unique_ptr<NodeBulletBody> bodyNode(BulletWorld* world, float mass, glm::vec3 at = glm::vec3(0.f)) {
    auto node = std::make_unique<NodeBulletBody>(world);
    node->internalPos = btVector3(at.x, at.y, at.z);
    node->setColliderAsConvexHull(boxPoints(0.5f));
    node->createRigidBody(mass, static_cast<short>(0xffff), static_cast<short>(0xffff));
    return node;
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        baseline = liveBulletBlocks();
        world = new BulletWorld(glm::vec3(0.f, -9.8f, 0.f));
        ++world->referenceCount;  // the test's own hold
    }
    void TearDown() override {
        if (world != nullptr) world->release();
        EXPECT_EQ(liveBulletBlocks(), baseline) << "Bullet blocks left behind";
    }
    int objects() const { return world->world->getNumCollisionObjects(); }

    long baseline = 0;
    BulletWorld* world = nullptr;
    Step step;
};

TEST_F(PhysicsTest, WorldHasGravityAndStepsItsBodies) {
    btVector3 g = world->world->getGravity();
    EXPECT_EQ(g, btVector3(0.f, -9.8f, 0.f));
    auto falling = bodyNode(world, 1.f, {0.f, 10.f, 0.f});
    step.deltaTime = 1.0 / 60.0;
    for (int i = 0; i < 30; ++i) world->update(&step);
    EXPECT_LT(falling->body->getWorldTransform().getOrigin().y(), 10.f - 1.0f);
    EXPECT_LT(falling->body->getLinearVelocity().y(), -4.f);
}

TEST_F(PhysicsTest, NodeWithoutBodyUpdatesNothingAndMisusesAreErrors) {
    {
        NodeBulletBody node(world);
        EXPECT_EQ(world->referenceCount, 2);
        node.update(&step);
        EXPECT_TRUE(node.childTransform->isIdentity);
        EXPECT_TRUE(node.needsToUpdate);

        Log::throwOnError = true;
        velk::test::FatalCatcher catcher;
        EXPECT_THROW(node.createRigidBody(1.f, 1, 1), velk::test::FatalError);  // no shape
        EXPECT_THROW(node.translatePhysical(1.f, 2.f, 3.f, false), velk::test::FatalError);  // no body
        Log::throwOnError = false;
        node.createRigidBody(1.f, 1, 1);
        node.translatePhysical(1.f, 2.f, 3.f, false);
        EXPECT_EQ(node.body, nullptr);
        EXPECT_TRUE(node.childTransform->isIdentity);
    }
    EXPECT_EQ(world->referenceCount, 1);
    EXPECT_EQ(objects(), 0);
    NodeBulletBody alone(nullptr);  // no world at all
    alone.update(&step);
}

TEST_F(PhysicsTest, MassZeroGivesAStaticSleepingBodyCopiedOnce) {
    auto node = bodyNode(world, 0.f, {3.f, 4.f, 5.f});
    btRigidBody* body = node->body;
    EXPECT_TRUE(body->isStaticObject());
    EXPECT_EQ(body->getLocalInertia(), btVector3(0.f, 0.f, 0.f));
    EXPECT_EQ(body->getActivationState(), ISLAND_SLEEPING);
    EXPECT_EQ(body->getUserPointer(), node.get());
    EXPECT_EQ(objects(), 1);

    node->update(&step);
    EXPECT_EQ(node->childTransform->translationVector, glm::vec3(3.f, 4.f, 5.f));
    EXPECT_FALSE(node->needsToUpdate);

    // Moved inside Bullet, and given a new shape: the sleeping body is not copied again.
    body->getWorldTransform().setOrigin(btVector3(7.f, 7.f, 7.f));
    node->setColliderAsConvexHull(boxPoints(2.f));
    EXPECT_EQ(node->body, body);
    EXPECT_EQ(body->getCollisionShape(), node->shape);
    node->update(&step);
    EXPECT_EQ(node->childTransform->translationVector, glm::vec3(3.f, 4.f, 5.f));
}

TEST_F(PhysicsTest, DynamicBodyIsFollowedAtEveryUpdate) {
    auto node = bodyNode(world, 2.f);
    btRigidBody* body = node->body;
    EXPECT_FALSE(body->isStaticObject());
    EXPECT_GT(body->getLocalInertia().x(), 0.f);  // a box of mass 2: inertia from the shape
    node->update(&step);

    btTransform moved;
    moved.setIdentity();
    moved.setOrigin(btVector3(1.f, -2.f, 3.f));
    moved.setRotation(btQuaternion(btVector3(0.f, 0.f, 1.f), static_cast<float>(M_PI / 2)));
    body->setWorldTransform(moved);
    node->update(&step);
    EXPECT_EQ(node->childTransform->translationVector, glm::vec3(1.f, -2.f, 3.f));
    EXPECT_EQ(node->internalPos, btVector3(1.f, -2.f, 3.f));
    // The rotation reaches the transform: x turns into y.
    const glm::vec3 turned = node->childTransform->orientation * glm::vec3(1.f, 0.f, 0.f);
    EXPECT_NEAR(turned.x, 0.f, 1e-6);
    EXPECT_NEAR(turned.y, 1.f, 1e-6);

    step.deltaTime = 1.0 / 60.0;
    world->update(&step);
    node->update(&step);
    EXPECT_EQ(node->childTransform->translationVector.y, body->getWorldTransform().getOrigin().y());
    EXPECT_LT(node->childTransform->translationVector.y, -2.f);
}

TEST_F(PhysicsTest, VelocityLimitPerAxis) {
    struct Row {
        float limit;
        float velocity;
        float expected;
    } rows[] = {
        {-1.f, 7.f, 7.f},   {-1.f, -700.f, -700.f},                      // no limit
        {5.f, 7.f, 5.f},    {5.f, -7.f, -5.f},   {5.f, 5.f, 5.f}, {5.f, -5.f, -5.f}, {5.f, 3.f, 3.f},
        {0.f, 3.f, 0.f},    {0.f, -3.f, 0.f},                            // stops the axis
        {-5.f, 7.f, 5.f},   {-5.f, -7.f, -5.f},                          // a speed, by its magnitude
    };
    auto node = bodyNode(world, 1.f);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "limit " << row.limit << ", velocity " << row.velocity);
        // The row's limit on y only; x and z keep their velocity.
        node->maxVelocity = btVector3(-1.f, row.limit, -1.f);
        node->body->setLinearVelocity(btVector3(9.f, row.velocity, -9.f));
        node->update(&step);
        EXPECT_EQ(node->body->getLinearVelocity(), btVector3(9.f, row.expected, -9.f));
    }
}

TEST_F(PhysicsTest, ConcaveShapeGetsNoInertiaAndEmptyHullHasNoPoints) {
    NodeBulletBody node(world);
    node.setColliderAsConvexHull(std::vector<glm::vec3>{});
    EXPECT_EQ(static_cast<btConvexHullShape*>(node.shape)->getNumPoints(), 0);

    btTriangleMesh triangles;
    triangles.addTriangle(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 1, 0));
    delete node.shape;
    node.shape = new btBvhTriangleMeshShape(&triangles, true);  // owned by the node from here
    node.createRigidBody(3.f, 1, 1);
    EXPECT_EQ(node.body->getLocalInertia(), btVector3(0.f, 0.f, 0.f));
    node.deleteCollider();  // before the triangles go
}

TEST_F(PhysicsTest, ANewBodyOrShapeReplacesTheOldOne) {
    auto node = bodyNode(world, 0.f);
    const long withOneBody = liveBulletBlocks();
    for (int i = 0; i < 5; ++i) {
        node->createRigidBody(0.f, 1, 1);
        node->setColliderAsConvexHull(boxPoints(1.f + static_cast<float>(i)));
        EXPECT_EQ(node->body->getCollisionShape(), node->shape);
        EXPECT_TRUE(node->body->isInWorld());
    }
    EXPECT_EQ(objects(), 1);
    EXPECT_EQ(liveBulletBlocks(), withOneBody);
}

TEST_F(PhysicsTest, TranslatePhysicalMovesBodyAndTransform) {
    auto node = bodyNode(world, 1.f, {1.f, 1.f, 1.f});
    node->translatePhysical(2.f, 3.f, 4.f, true);
    EXPECT_EQ(node->body->getWorldTransform().getOrigin(), btVector3(3.f, 4.f, 5.f));
    EXPECT_EQ(node->childTransform->translationVector, glm::vec3(3.f, 4.f, 5.f));
    node->translatePhysical(-1.f, 0.f, 0.5f, false);
    EXPECT_EQ(node->body->getWorldTransform().getOrigin(), btVector3(-1.f, 0.f, 0.5f));
    EXPECT_EQ(node->childTransform->translationVector, glm::vec3(-1.f, 0.f, 0.5f));
    // The motion state keeps the start.
    btTransform motion;
    node->body->getMotionState()->getWorldTransform(motion);
    EXPECT_EQ(motion.getOrigin(), btVector3(1.f, 1.f, 1.f));
}

TEST_F(PhysicsTest, NodesGoFirstWorldStaysEmpty) {
    {
        auto a = bodyNode(world, 0.f);
        auto b = bodyNode(world, 1.f);
        EXPECT_EQ(objects(), 2);
        EXPECT_EQ(world->referenceCount, 3);
    }
    EXPECT_EQ(objects(), 0);
    EXPECT_EQ(world->referenceCount, 1);
}

TEST_F(PhysicsTest, WorldOwnerGoesFirstWorldLastsUntilTheLastBody) {
    // The owner drops the world while bodies are on it; nested nodes go with their
    // parent's tree after the parent has given back its own count.
    auto parent = bodyNode(world, 0.f);
    auto child = bodyNode(world, 0.f).release();
    auto grandchild = bodyNode(world, 1.f).release();
    parent->childTransform->addChild(child, true);
    child->childTransform->addChild(grandchild, false);
    auto other = bodyNode(world, 0.f);
    world->release();
    world = nullptr;
    EXPECT_EQ(other->world->referenceCount, 4);
    EXPECT_EQ(other->world->world->getNumCollisionObjects(), 4);
    parent.reset();
    EXPECT_EQ(other->world->referenceCount, 1);
    EXPECT_EQ(other->world->world->getNumCollisionObjects(), 1);
    other.reset();  // the last count: the world goes (TearDown counts its blocks)
}

TEST_F(PhysicsTest, WorldDeletesObjectsLeftInIt) {
    auto* shape = new btSphereShape(1.f);
    auto* body = new btRigidBody(1.f, new btDefaultMotionState(), shape);
    world->world->addRigidBody(body);
    world->release();  // body and motion state go with the world; the shape is not its
    world = nullptr;
    delete shape;
}

}  // namespace
