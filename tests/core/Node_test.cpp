/*
 * Tests NodeResource reference counting and the node interface mix-ins. release decrements
 * referenceCount and reports whether the object was deleted; only an autoRelease resource deletes
 * itself, when the count lands on 0 or -1. CountedResource counts destructor runs through an int
 * owned by the test, so deletions stay observable after the object is gone. The interface tests
 * check that dynamic_cast crosses between the interfaces of one object and that deleting through
 * one interface destroys the whole object.
 */
#include "engine/core/Node.h"
#include "engine/core/NodeResource.h"

#include <gtest/gtest.h>

namespace {

// A resource that records its own destruction.
class CountedResource : public NodeResource {
public:
    CountedResource(bool autoRelease, int* deaths) : NodeResource(autoRelease), deaths(deaths) {}
    ~CountedResource() override { ++*deaths; }
    // Points at a counter owned by the test, which must outlive the resource.
    int* deaths;
};

struct ReleaseCase {
    bool autoRelease;
    int takenCount;
    std::vector<bool> releaseResults;  // what each successive release returns
    int deathsAfter;
};

class ResourceRelease : public ::testing::TestWithParam<ReleaseCase> {};

// Worked cases: a count of 2 falls to 1 without deletion, then to 0 and deletes. A count of 0
// falls to -1 and deletes. A count of -2 falls to -3 and then -4, past both trigger values, so it
// is never deleted.
TEST_P(ResourceRelease, DeletesAtZeroOrMinusOneOnlyWithAutoRelease) {
    const ReleaseCase& c = GetParam();
    int deaths = 0;
    auto* resource = new CountedResource(c.autoRelease, &deaths);
    resource->referenceCount = c.takenCount;
    int expectedCount = c.takenCount;
    for (size_t i = 0; i < c.releaseResults.size(); ++i) {
        const bool deleted = resource->release();
        EXPECT_EQ(deleted, c.releaseResults[i]) << "release " << i;
        --expectedCount;
        // A deleted resource must not be read again, so the count check is skipped once release
        // reports deletion.
        if (deleted) break;
        EXPECT_EQ(resource->referenceCount, expectedCount);
    }
    EXPECT_EQ(deaths, c.deathsAfter);
    // Frees any resource that release left alive.
    if (deaths == 0) delete resource;
}

INSTANTIATE_TEST_SUITE_P(Table, ResourceRelease, ::testing::Values(
    ReleaseCase{true, 2, {false, true}, 1},      // taken twice: second release deletes
    ReleaseCase{true, 0, {true}, 1},             // never taken: released once, deleted at -1
    ReleaseCase{true, 1, {true}, 1},
    ReleaseCase{false, 1, {false, false}, 0},    // owner deletes: count falls to -1, object lives
    ReleaseCase{true, -2, {false, false}, 0}));  // already below -1: never deleted

class Everything : public NodeUpdatable, public NodeRenderable, public NodeLoadable {
public:
    int updates = 0;
    void update(Step*) override { ++updates; }
    void render(MatrixStack*, RenderOptions*) override {}
};

class DrawOnly : public NodeRenderable, public NodeLoadable {
public:
    void render(MatrixStack*, RenderOptions*) override {}
};

TEST(NodeInterfaces, ConvertBetweenInterfacesOfOneObject) {
    DrawOnly drawOnly;
    // Converting through NodeRenderable selects one Node base. From there, dynamic_cast still
    // reaches the NodeLoadable part of the same object and yields null for an interface the object
    // lacks.
    Node* asNode = static_cast<NodeRenderable*>(&drawOnly);
    EXPECT_EQ(dynamic_cast<NodeLoadable*>(asNode), static_cast<NodeLoadable*>(&drawOnly));
    EXPECT_EQ(dynamic_cast<NodeRenderable*>(static_cast<NodeLoadable*>(&drawOnly)),
              static_cast<NodeRenderable*>(&drawOnly));
    EXPECT_EQ(dynamic_cast<NodeUpdatable*>(asNode), nullptr);

    Everything everything;
    NodeLoadable* loadable = &everything;
    ASSERT_NE(dynamic_cast<NodeUpdatable*>(loadable), nullptr);
    // A cross-cast from NodeLoadable to NodeUpdatable reaches the same object, whose update
    // increments the counter.
    dynamic_cast<NodeUpdatable*>(loadable)->update(nullptr);
    EXPECT_EQ(everything.updates, 1);
}

TEST(NodeInterfaces, FreshObjectIsVisibleAndUnloaded) {
    // A fresh node is visible and unloaded; load and unload toggle loaded, and a fresh resource
    // starts at count 0.
    DrawOnly node;
    EXPECT_TRUE(node.visible);
    EXPECT_FALSE(node.loaded);
    node.load();
    EXPECT_TRUE(node.loaded);
    node.unload();
    EXPECT_FALSE(node.loaded);

    int deaths = 0;
    CountedResource resource(true, &deaths);
    EXPECT_EQ(resource.referenceCount, 0);
    EXPECT_FALSE(resource.loaded);
}

TEST(NodeInterfaces, DeletingThroughAnyInterfaceDestroysTheWholeObject) {
    int deaths = 0;
    // Deleting through NodeLoadable runs ~CountedResource, so the destructor is dispatched
    // virtually along this path.
    NodeLoadable* loadable = new CountedResource(true, &deaths);
    delete loadable;
    EXPECT_EQ(deaths, 1);
}

}  // namespace
