/*
 * Tests Transform: how its translate, scale and rotate setters feed its cached matrices, and how
 * world-matrix dirtying spreads down through children. It also covers child-list editing, what a
 * destroyed transform does with its children, and the update, render, load and unload walks. The
 * Leaf and SharedLeaf nodes log walks and deaths to a journal, or count deaths, so each test can
 * compare what happened with an expected list. Children are made with new and handed to a parent,
 * and the tests rely on that parent to delete them when it is destroyed.
 */
#include "engine/core/Entity.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"
#include "engine/core/Transform.h"

#include "SceneNodes.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>

namespace {

using velk::test::Leaf;
using velk::test::SharedLeaf;

// A quarter turn, so each rotated axis lands on another axis.
constexpr float HALF_PI = glm::half_pi<float>();
const glm::vec3 X_AXIS(1, 0, 0), Y_AXIS(0, 1, 0), Z_AXIS(0, 0, 1);

// The point is given w = 1, so the matrix's translation applies to it, not just its rotation and
// scale.
glm::vec3 apply(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

// A tolerance is needed because a quarter turn in floats leaves tiny residues where exact zeros
// are expected.
void expectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what = "") {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " component " << i;
}

// glm matrices are indexed [column][row].
void expectSameMatrix(const glm::mat4& actual, const glm::mat4& expected) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f) << "[" << c << "][" << r << "]";
}

// ---- vectors and matrices ------------------------------------------------------------

struct VectorCase {
    const char* name;
    // Run on a fresh Transform; translation and scale are the vectors expected afterwards.
    std::function<void(Transform&)> change;
    glm::vec3 translation;
    glm::vec3 scale;
};

// Gives gtest the case's name to print, instead of a dump of its bytes.
void PrintTo(const VectorCase& c, std::ostream* os) { *os << c.name; }

class TransformVectors : public ::testing::TestWithParam<VectorCase> {};

// Scale and rotation leave the origin in place, so the model matrix must carry the origin to
// exactly the translation vector.
TEST_P(TransformVectors, RelativeAccumulatesAndAbsoluteReplaces) {
    Transform t;
    GetParam().change(t);
    expectNear(t.translationVector, GetParam().translation, "translation");
    expectNear(t.scaleVector, GetParam().scale, "scale");
    EXPECT_FALSE(t.isIdentity);
    expectNear(apply(t.getModelMatrix(), glm::vec3(0)), GetParam().translation, "model origin");
}

// With true the change accumulates: (1,2,3) twice gives (2,4,6), and scale (2,3,4) then (0.5,2,1)
// gives (1,6,4) axis by axis. With false the new vector replaces the old.
INSTANTIATE_TEST_SUITE_P(Table, TransformVectors, ::testing::Values(
    VectorCase{"translateTwice", [](Transform& t) { t.translate(1, 2, 3, true); t.translate(1, 2, 3, true); },
               {2, 4, 6}, {1, 1, 1}},
    VectorCase{"translateReplaces", [](Transform& t) { t.translate(1, 2, 3, true); t.translate(7, 8, 9, false); },
               {7, 8, 9}, {1, 1, 1}},
    VectorCase{"scaleTwice", [](Transform& t) { t.scale(2, 2, 2, true); t.scale(2, 2, 2, true); },
               {0, 0, 0}, {4, 4, 4}},
    VectorCase{"scaleMultipliesPerAxis", [](Transform& t) { t.scale(2, 3, 4, true); t.scale(0.5f, 2, 1, true); },
               {0, 0, 0}, {1, 6, 4}},
    VectorCase{"scaleReplaces", [](Transform& t) { t.scale(2, 3, 4, true); t.scale(5, 5, 5, false); },
               {0, 0, 0}, {5, 5, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// The model is T·R·S. Point (1,0,0) is scaled to (2,0,0), turned about z to (0,2,0), then moved to
// (1,2,0). Point (0,0,1) becomes (0,0,2), which the turn about z leaves alone, then (1,0,2).
TEST(TransformMatrices, PointIsScaledThenRotatedThenTranslated) {
    Transform t;
    t.translate(1, 0, 0, false);
    t.scale(2, 2, 2, false);
    t.setOrientation(glm::angleAxis(HALF_PI, Z_AXIS));
    const glm::mat4 model = t.getModelMatrix();
    struct { glm::vec3 in, out; } table[] = {
        {{1, 0, 0}, {1, 2, 0}},
        {{0, 1, 0}, {-1, 0, 0}},
        {{0, 0, 1}, {1, 0, 2}},
        {{0, 0, 0}, {1, 0, 0}},
    };
    for (const auto& row : table) expectNear(apply(model, row.in), row.out);
    expectSameMatrix(t.getTranslationMatrix(), glm::translate(glm::mat4(1.0f), glm::vec3(1, 0, 0)));
    // The orientation-scale matrix carries no translation, so (1,0,0) ends at (0,2,0), not at
    // (1,2,0).
    expectNear(apply(t.getOrientationScaleMatrix(), glm::vec3(1, 0, 0)), glm::vec3(0, 2, 0));
}

TEST(TransformMatrices, RotateAppliesTheNewRotationAfterTheExistingOne) {
    // First a quarter turn about x, then one about z: y goes to z, and z stays.
    Transform t;
    t.setOrientation(glm::angleAxis(HALF_PI, X_AXIS));
    t.rotate(glm::angleAxis(HALF_PI, Z_AXIS));
    expectNear(apply(t.getModelMatrix(), Y_AXIS), Z_AXIS);
    // The other order would give (-1, 0, 0).
    Transform other;
    other.setOrientation(glm::angleAxis(HALF_PI, Z_AXIS));
    other.rotate(glm::angleAxis(HALF_PI, X_AXIS));
    // The turn about z sends y to -x, and a turn about x leaves -x where it is.
    expectNear(apply(other.getModelMatrix(), Y_AXIS), glm::vec3(-1, 0, 0));
}

// A direct field write is not seen until a setter marks the matching cache dirty, and a
// setter rebuilds only its own caches.
TEST(TransformMatrices, CachesAreRebuiltOnlyThroughTheSetters) {
    Transform t;
    t.translate(1, 0, 0, false);
    ASSERT_EQ(apply(t.getModelMatrix(), glm::vec3(0))[0], 1.0f);

    // These writes skip the setters, so no cache is marked dirty. X_AXIS still lands at 1 + 1 = 2
    // on x.
    t.translationVector = glm::vec3(5, 0, 0);
    t.scaleVector = glm::vec3(3, 3, 3);
    expectNear(apply(t.getModelMatrix(), X_AXIS), glm::vec3(2, 0, 0), "direct writes unseen");

    t.setOrientation(glm::quat(1, 0, 0, 0));  // rebuilds R, R.S and the model; S and T stay
    expectNear(apply(t.getModelMatrix(), X_AXIS), glm::vec3(2, 0, 0), "setOrientation");

    // Adding zero changes nothing, but the setter rebuilds the translation cache: 5 + 1·1 = 6,
    // because the cached scale is still 1.
    t.translate(0, 0, 0, true);
    expectNear(apply(t.getModelMatrix(), X_AXIS), glm::vec3(6, 0, 0), "translation seen, scale not");

    // Multiplying by 1 is enough to rebuild the scale cache from scaleVector (3): 5 + 3·1 = 8.
    t.scale(1, 1, 1, true);
    expectNear(apply(t.getModelMatrix(), X_AXIS), glm::vec3(8, 0, 0), "both seen");
}

// ---- world matrix and dirtying --------------------------------------------------------

TEST(TransformWorldMatrix, RootMoveIsSeenByAChildNotYetAsked) {
    Transform root;
    auto* child = new Transform();
    root.addChild(child, false);
    child->translate(1, 0, 0, false);
    root.translate(0, 5, 0, true);
    // The root moved after the child was translated, yet the child's world origin is (1,5,0) on
    // the first ask, because its cache has not been built yet.
    expectNear(apply(child->getCumulativeModelMatrix(), glm::vec3(0)), glm::vec3(1, 5, 0));
    EXPECT_FALSE(child->cumulativeModelMatrixDirty);
    // The second call returns the cache.
    child->cumulativeModelMatrix = glm::mat4(2.0f);
    expectSameMatrix(child->getCumulativeModelMatrix(), glm::mat4(2.0f));
}

TEST(TransformWorldMatrix, BelowARootTheCacheStaysAsItWas) {
    Transform root;
    auto* child = new Transform();
    root.addChild(child, false);
    ASSERT_TRUE(root.cumulativeModelMatrixDirty);  // a root never clears its flag...
    expectNear(apply(child->getCumulativeModelMatrix(), glm::vec3(0)), glm::vec3(0));
    root.translate(0, 5, 0, true);  // ...so its dirtying stops at itself
    EXPECT_FALSE(child->cumulativeModelMatrixDirty);
    // The child keeps its old world matrix: the origin stays at (0,0,0) instead of (0,5,0).
    expectNear(apply(child->getCumulativeModelMatrix(), glm::vec3(0)), glm::vec3(0));
}

TEST(TransformWorldMatrix, MoveBelowAParentedTransformReachesTheWholeSubtree) {
    Transform root;
    auto* middle = new Transform();
    auto* entity = new Entity();
    auto* inner = new Transform();
    root.addChild(middle, false);
    middle->addChild(entity, false);
    // Links the subtree root → middle → entity → the entity's childTransform → inner, so dirtying
    // must cross an Entity.
    entity->childTransform->addChild(inner, false);
    inner->translate(0, 0, 1, false);
    expectNear(apply(inner->getCumulativeModelMatrix(), glm::vec3(0)), glm::vec3(0, 0, 1));

    middle->translate(2, 0, 0, true);
    EXPECT_TRUE(entity->cumulativeModelMatrixDirty);
    EXPECT_TRUE(inner->cumulativeModelMatrixDirty);
    // The move reaches inner through the entity: (2,0,0) + (0,0,1).
    expectNear(apply(inner->getCumulativeModelMatrix(), glm::vec3(0)), glm::vec3(2, 0, 1));

    // Again, now that the caches are clean.
    middle->translate(2, 0, 0, true);
    // Building the world matrices cleared the flags, so this second move dirties the subtree
    // again: 2 + 2 = 4 on x.
    expectNear(apply(inner->getCumulativeModelMatrix(), glm::vec3(0)), glm::vec3(4, 0, 1));
}

TEST(TransformWorldMatrix, DirtyingStopsAtATransformAlreadyDirty) {
    Transform root;
    auto* middle = new Transform();
    auto* leaf = new Leaf();
    root.addChild(middle, false);
    middle->addChild(leaf, false);
    // The leaf starts clean so the test can see whether the middle's dirtying reaches it.
    leaf->cumulativeModelMatrixDirty = false;

    ASSERT_TRUE(middle->cumulativeModelMatrixDirty);
    middle->makeCumulativeModelMatrixDirty();
    // Middle was never asked for its world matrix, so it is still dirty and
    // makeCumulativeModelMatrixDirty returns before touching the leaf.
    EXPECT_FALSE(leaf->cumulativeModelMatrixDirty);

    middle->getCumulativeModelMatrix();  // clears middle's flag
    middle->makeCumulativeModelMatrixDirty();
    EXPECT_TRUE(leaf->cumulativeModelMatrixDirty);
}

// ---- children --------------------------------------------------------------------------

class TransformChildren : public ::testing::Test {
protected:
    Transform parent;
    // Heap nodes handed to parent in SetUp; parent deletes them unless a test removes them first.
    Leaf* a = new Leaf();
    Leaf* b = new Leaf();
    void SetUp() override {
        parent.addChild(a, false);
        parent.addChild(b, false);
    }
    // Turns a braced list of Leaf pointers into the vector<NodeChild*> type of children, so the
    // two can be compared.
    std::vector<NodeChild*> list(std::initializer_list<NodeChild*> nodes) { return nodes; }
};

TEST_F(TransformChildren, AddingAgainMovesTheChildToTheEnd) {
    // Adding a present child is a move, not a duplicate: parent appears once in a's parents.
    EXPECT_EQ(parent.addChild(a, false), nullptr);
    EXPECT_EQ(parent.children, list({b, a}));
    EXPECT_EQ(a->parents, std::vector<Transform*>{&parent});
}

TEST_F(TransformChildren, WrapperIsReturnedAndHoldsTheChild) {
    auto* c = new Leaf();
    // Without the flag, addChild wraps the node in a new Transform and returns that wrapper; the
    // wrapper, not parent, becomes the node's parent.
    Transform* wrapper = parent.addChild(c);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(parent.children, list({a, b, wrapper}));
    EXPECT_EQ(wrapper->children, list({c}));
    EXPECT_EQ(c->firstParent(), wrapper);
    EXPECT_EQ(wrapper->parents, std::vector<Transform*>{&parent});
}

TEST_F(TransformChildren, InsertPutsTheNodeBeforeTheIndexAndReturnsNull) {
    auto* c = new Leaf();
    EXPECT_EQ(parent.insertChild(c, 0, false), nullptr);
    EXPECT_EQ(parent.children, list({c, a, b}));
    EXPECT_EQ(c->parents, std::vector<Transform*>{&parent});

    auto* d = new Leaf();
    // The inserted wrapper takes index 1, so it sits between c and a.
    EXPECT_EQ(parent.insertChild(d, 1, true), nullptr);  // null even with a wrapper
    ASSERT_EQ(parent.children.size(), 4u);
    auto* wrapper = dynamic_cast<Transform*>(parent.children[1]);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->children, list({d}));

    // Index 4 equals the size; a is taken from the front and appended, so the size stays 4.
    parent.insertChild(a, 4, false);  // moved from the front to the end
    EXPECT_EQ(parent.children.back(), a);
    EXPECT_EQ(parent.children.size(), 4u);
}

TEST_F(TransformChildren, RemoveByIndexAndByNode) {
    // Index 2 equals the size, so no child is removed.
    parent.removeChildAtIndex(2);  // beyond the list: nothing
    EXPECT_EQ(parent.children, list({a, b}));

    parent.removeChildAtIndex(0);
    EXPECT_EQ(parent.children, list({b}));
    EXPECT_TRUE(a->parents.empty());
    EXPECT_EQ(b->parents, std::vector<Transform*>{&parent});
    delete a;  // the caller owns a removed child

    Leaf absent;
    // -1 means the node was not a child; on success the return is the index it had, 0 here.
    EXPECT_EQ(parent.removeChild(&absent), -1);
    EXPECT_EQ(parent.children, list({b}));

    EXPECT_EQ(parent.removeChild(b), 0);
    EXPECT_TRUE(parent.children.empty());
    EXPECT_TRUE(b->parents.empty());
    delete b;
}

// hasChild looks at direct children only. hasDescendant goes down through Transforms, wrappers
// included, and stops at an Entity, which it matches but does not enter. Null matches neither.
TEST_F(TransformChildren, ChildAndDescendantQueries) {
    Transform* wrapper = parent.addChild(new Leaf());
    auto* deep = new Leaf();
    wrapper->addChild(deep, false);
    auto* entity = new Entity();
    auto* underEntity = new Leaf();
    entity->childTransform->addChild(underEntity, false);
    parent.addChild(entity, false);

    EXPECT_TRUE(parent.hasChild(a));
    EXPECT_FALSE(parent.hasChild(deep));
    EXPECT_FALSE(parent.hasChild(nullptr));
    EXPECT_TRUE(parent.hasDescendant(deep));
    EXPECT_TRUE(parent.hasDescendant(entity));
    EXPECT_FALSE(parent.hasDescendant(underEntity));  // entities are not searched through
    EXPECT_FALSE(parent.hasDescendant(nullptr));
}

// ---- destruction -------------------------------------------------------------------------

struct DestructionCase {
    // autoRelease is passed to the resource; countBefore is written to its reference count by
    // hand, because addChild does not change that count in these cases. survives tells whether the
    // node must outlive the destroyed parent.
    bool autoRelease;
    int countBefore;
    bool survives;
};

void PrintTo(const DestructionCase& c, std::ostream* os) {
    *os << "autoRelease " << c.autoRelease << ", count " << c.countBefore;
}

class TransformDestruction : public ::testing::TestWithParam<DestructionCase> {};

TEST_P(TransformDestruction, ResourcesAreReleasedOtherChildrenDeleted) {
    const DestructionCase& c = GetParam();
    int deaths = 0;
    std::vector<std::string> journal;
    auto* shared = new SharedLeaf(c.autoRelease, &deaths);
    // The count stands for the holders; destroying doomed lowers it by one.
    shared->referenceCount = c.countBefore;
    Transform other;  // a second holder, as a shared mesh has
    if (c.survives) other.addChild(shared, false);
    {
        auto* doomed = new Transform();
        doomed->addChild(shared, false);
        auto* entity = new Entity();
        entity->childTransform->addChild(new Leaf(&journal, "content"), false);
        doomed->addChild(entity, false);
        doomed->addChild(new Leaf(&journal, "leaf"), false);
        delete doomed;
    }
    // The plain leaf and the content inside the entity are both deleted with doomed; the plain
    // leaf's death is logged first.
    EXPECT_EQ(journal, (std::vector<std::string>{"leaf deleted", "content deleted"}));
    EXPECT_EQ(deaths, c.survives ? 0 : 1);
    if (c.survives) {
        EXPECT_EQ(shared->referenceCount, c.countBefore - 1);
        // The survivor forgets the destroyed parent: its world position and depth walk
        // through the holder that is left.
        EXPECT_EQ(shared->parents, std::vector<Transform*>{&other});
        EXPECT_EQ(shared->depth(0), 1u);
        other.removeChild(shared);
        // The test deletes the node itself only when release() returns false.
        if (!shared->release()) delete shared;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TransformDestruction, ::testing::Values(
    DestructionCase{true, 0, false},   // never taken: released to -1 and deleted
    DestructionCase{true, 1, false},   // one holder: deleted at 0
    DestructionCase{true, 2, true},    // another holder keeps it
    DestructionCase{false, 1, true})); // its owner deletes it

// ---- walks -------------------------------------------------------------------------------

TEST(TransformWalks, UpdateRenderLoadUnloadReachTheRightChildren) {
    std::vector<std::string> journal;
    Transform root;
    auto* shown = new Leaf(&journal, "shown");
    auto* hidden = new Leaf(&journal, "hidden");
    // A hidden node is still updated, loaded and unloaded; only rendering skips it.
    hidden->visible = false;
    auto* entity = new Entity();
    entity->childTransform->addChild(new Leaf(&journal, "content"), false);
    int deaths = 0;
    root.addChild(shown, false);
    // It receives no walk, so it never shows up in the journal.
    root.addChild(new SharedLeaf(true, &deaths), false);  // neither updatable nor renderable
    root.addChild(hidden, false);
    root.addChild(entity, false);

    root.update(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"shown update", "hidden update", "content update"}));

    journal.clear();
    MatrixStack stack;
    RenderOptions options;
    root.render(&stack, &options);
    EXPECT_EQ(journal, (std::vector<std::string>{"shown render", "content render"}));
    entity->visible = false;
    root.visible = true;
    journal.clear();
    root.render(&stack, &options);
    // An invisible entity hides its content as well.
    EXPECT_EQ(journal, (std::vector<std::string>{"shown render"}));
    root.visible = false;
    journal.clear();
    root.render(&stack, &options);
    EXPECT_TRUE(journal.empty());
    // Every push made during the renders has been popped, even when nothing was drawn.
    EXPECT_TRUE(stack.matrixStack.empty());

    journal.clear();
    root.load();
    EXPECT_TRUE(root.loaded);
    EXPECT_TRUE(entity->loaded);
    EXPECT_TRUE(entity->childTransform->loaded);
    // Loading reaches every loadable child, hidden ones included, and marks the entity and its
    // childTransform as loaded.
    EXPECT_EQ(journal, (std::vector<std::string>{"shown load", "hidden load", "content load"}));
    journal.clear();
    root.unload();
    EXPECT_FALSE(root.loaded);
    EXPECT_FALSE(entity->loaded);
    EXPECT_EQ(journal, (std::vector<std::string>{"shown unload", "hidden unload", "content unload"}));
}

TEST(TransformWalks, ACopyOfAWalkedNodeIsWalkedAsItself) {
    std::vector<std::string> journal;
    Transform first;
    auto* original = new Leaf(&journal, "original");
    first.addChild(original, false);
    MatrixStack stack;
    RenderOptions options;
    first.update(nullptr);
    first.render(&stack, &options);
    // The walks above have worked out the original's sides; the copy must find its own.
    auto* copy = new Leaf(*original);
    copy->name = "copy";
    // The copy constructor copied the original's parents, so they are cleared to leave second as
    // the only parent.
    copy->parents.clear();
    Transform second;
    second.addChild(copy, false);
    journal.clear();
    second.update(nullptr);
    second.render(&stack, &options);
    EXPECT_EQ(journal, (std::vector<std::string>{"copy update", "copy render"}));
}

// A node that hangs itself under a parent and has it walked while it is still being built,
// before its updatable part exists.
struct HungWhileBuilt : public virtual NodeChild {
    // While this base constructor runs, the object's dynamic type is HungWhileBuilt, so the walk
    // cannot yet find it updatable. Whatever the walk decides here must not stick once the object
    // is fully built.
    explicit HungWhileBuilt(Transform* parent) {
        parent->addChild(this, false);
        parent->update(nullptr);
    }
};
struct UpdatedOnceBuilt : public HungWhileBuilt, public NodeUpdatable {
    explicit UpdatedOnceBuilt(Transform* parent) : HungWhileBuilt(parent) {}
    void update(Step*) override { ++updates; }
    int updates = 0;
};

TEST(TransformWalks, ANodeWalkedWhileBeingBuiltIsUpdatedOnceBuilt) {
    Transform parent;
    auto* node = new UpdatedOnceBuilt(&parent);
    parent.update(nullptr);
    parent.update(nullptr);
    // The update run inside the constructor is not counted; both later walks reach
    // UpdatedOnceBuilt::update.
    EXPECT_EQ(node->updates, 2);
}

TEST(TransformWalks, RenderAppliesTheModelMatrixAndRestoresTheStack) {
    MatrixStack stack;
    RenderOptions options;
    // The stack starts 10 along z, so the leaf must see its own transforms applied on top of that.
    stack.currentModelMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 10));
    const glm::mat4 before = stack.currentModelMatrix;

    Transform root;
    auto* leaf = new Leaf();
    root.addChild(leaf)->translate(1, 2, 3, false);
    root.scale(2, 2, 2, false);
    root.render(&stack, &options);
    // Root scale 2 times the wrapper's (1,2,3) gives (2,4,6), plus the stack's 10 on z gives
    // (2,4,16).
    expectNear(apply(leaf->seenModelMatrix, glm::vec3(0)), glm::vec3(2, 4, 16));
    expectSameMatrix(stack.currentModelMatrix, before);
    EXPECT_TRUE(stack.matrixStack.empty());

    // A transform never changed through its setters stays identity and applies nothing.
    Transform untouched;
    auto* inside = new Leaf();
    untouched.addChild(inside, false);
    // A direct write leaves isIdentity set, so the render pushes nothing and the leaf sees the
    // stack's matrix unchanged.
    untouched.translationVector = glm::vec3(9, 9, 9);
    untouched.render(&stack, &options);
    EXPECT_TRUE(untouched.isIdentity);
    expectSameMatrix(inside->seenModelMatrix, before);
}

TEST(TransformWalks, DrawingAxesWithoutADrawerInstalledDrawsNothing) {
    MatrixStack stack;
    RenderOptions options;
    Transform root;
    root.addChild(new Leaf(), false);
    Transform::drawGizmos = true;
    root.render(&stack, &options);
    // Static, so the capture-less lambda given as the drawer can count its calls.
    static int drawn = 0;
    Transform::axisGizmoDrawer = [](Transform&, MatrixStack* s, RenderOptions*) {
        ++drawn;
        EXPECT_EQ(s->matrixStack.size(), 1u);  // inside the transform's push
    };
    root.render(&stack, &options);
    Transform::drawGizmos = false;
    root.render(&stack, &options);
    Transform::axisGizmoDrawer = nullptr;
    // Only root is a Transform here (the leaf was added without a wrapper), and the drawer ran
    // only while drawGizmos was on, so it counts one call.
    EXPECT_EQ(drawn, 1);
    EXPECT_TRUE(stack.matrixStack.empty());
}

// Children that change their siblings while being updated: the list is re-read after
// every child (run under the sanitizers to catch stale iterators).
TEST(TransformWalks, ChildMayAddOrRemoveSiblingsDuringUpdate) {
    std::vector<std::string> journal;
    Transform root;
    auto* adder = new Leaf(&journal, "adder");
    auto* remover = new Leaf(&journal, "remover");
    auto* victim = new Leaf(&journal, "victim");
    root.addChild(adder, false);
    root.addChild(remover, false);
    root.addChild(victim, false);
    bool added = false;
    // The flag makes the first call add all 64 new siblings and later calls add none.
    adder->onUpdate = [&] {
        // Enough siblings to move the list's storage; they are updated in this pass.
        for (int i = 0; i < 64 && !added; ++i) root.addChild(new Leaf(&journal, "new"), false);
        added = true;
    };
    remover->onUpdate = [&] {
        // Only a removal that found the victim deletes it, and the victim is deleted before its
        // turn comes, so it is never updated.
        if (root.removeChild(victim) >= 0) delete victim;
    };
    root.update(nullptr);
    std::vector<std::string> expected{"adder update", "remover update", "victim deleted"};
    expected.insert(expected.end(), 64, "new update");
    EXPECT_EQ(journal, expected);
    // adder, remover and the 64 new leaves; the victim is gone.
    EXPECT_EQ(root.children.size(), 2u + 64u);
}

TEST(TransformWalks, RemovingAnEarlierSiblingSkipsTheNextChildThisFrame) {
    std::vector<std::string> journal;
    Transform root;
    Leaf* leaves[4];
    const char* names[4] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) root.addChild(leaves[i] = new Leaf(&journal, names[i]), false);
    // While b, at index 1, is updating, removing index 0 moves c to index 1. The walk goes on at
    // index 2, which is now d, so c is skipped this frame.
    leaves[1]->onUpdate = [&] { root.removeChildAtIndex(0); };
    root.update(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"a update", "b update", "d update"}));
    EXPECT_TRUE(leaves[0]->parents.empty());
    // A removed child belongs to the caller, so the test deletes it.
    delete leaves[0];
}

}  // namespace
