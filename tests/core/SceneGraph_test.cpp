/*
 * Tests the scene graph of Transforms, Entities and leaves. addChild links a child and records the
 * parent in its parents list; getWorldPos climbs a chosen parent chain; depth and hasAncestor walk
 * the parents; printHierarchy writes an indented tree to std::cout. An Entity owns a
 * childTransform that shares the entity's parent, so paths through an entity pass through that
 * transform. addChild refuses cycles and any second parent for a transform or entity, reporting
 * through Log::error: thrown as FatalError under a FatalCatcher, fatal when throwOnError is set
 * without one, and returned as null once it is off.
 */
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include "SceneNodes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <functional>
#include <iostream>
#include <sstream>

namespace velk::test {
// An entity subclass: tree lines name the most-derived class.
class Lamp : public Entity {};
}  // namespace velk::test

namespace {

using velk::test::FatalCatcher;
using velk::test::FatalError;
using velk::test::Lamp;
using velk::test::Leaf;
using velk::test::SharedLeaf;

// Compares with a tolerance, since quarter turns built from quaternions leave small float errors.
void expectNear(glm::vec3 actual, glm::vec3 expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
}

// Redirects std::cout into a string for its lifetime.
class CoutCapture {
public:
    // The string stream is declared before previous, so it exists before its buffer is installed
    // into cout; the old buffer is saved for the destructor to restore.
    CoutCapture() : previous(std::cout.rdbuf(captured.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(previous); }
    std::string text() const { return captured.str(); }

private:
    std::ostringstream captured;
    std::streambuf* previous;
};

// Formats a pointer through operator<< on void*, the form the printed tree lines are expected to
// contain.
std::string address(const void* p) {
    std::ostringstream out;
    out << p;
    return out.str();
}

// The capture lives only for the print, so cout is restored before the text is returned.
std::string treeOf(const NodeChild& root) {
    CoutCapture capture;
    root.printHierarchy();
    return capture.text();
}

// ---- world position ------------------------------------------------------------------------

struct Level {
    glm::vec3 translation;
    // Rotation about z in multiples of 90 degrees.
    int quarterTurnsAboutZ = 0;
    float scale = 1.0f;
};

struct WorldPosCase {
    const char* name;
    // Each level after the first becomes a child of the previous one.
    std::vector<Level> levels;  // root first; the node hangs under the last
    glm::vec3 expected;
};

// gtest uses this overload to name a case in failure messages instead of dumping its bytes.
void PrintTo(const WorldPosCase& c, std::ostream* os) { *os << c.name; }

class WorldPosition : public ::testing::TestWithParam<WorldPosCase> {};

// The expected value is the origin of the node's parent in world space. In rotatedScaledMiddle,
// the middle origin sits at (5,0,0)+(1,0,0)=(6,0,0). The last level's (1,0,0) is turned a quarter
// to (0,1,0) and scaled by 3 to (0,3,0), which gives (6,3,0).
TEST_P(WorldPosition, IsTheOriginOfTheParentInTheWorld) {
    const WorldPosCase& c = GetParam();
    Transform root;
    Transform* level = &root;
    for (size_t i = 0; i < c.levels.size(); ++i) {
        if (i > 0) {
            auto* next = new Transform();
            level->addChild(next, false);
            level = next;
        }
        // Each level's own rotation and scale affect only its children's translations, never its
        // own translation.
        level->translate(c.levels[i].translation, false);
        level->setOrientation(glm::angleAxis(c.levels[i].quarterTurnsAboutZ * glm::half_pi<float>(),
                                             glm::vec3(0, 0, 1)));
        level->scale(glm::vec3(c.levels[i].scale), false);
    }
    auto* node = new Leaf();
    level->addChild(node, false);

    // Index 0 follows the first parent, and the result is also stored in worldPos.
    expectNear(node->getWorldPos(0), c.expected);
    expectNear(node->worldPos, c.expected);

    // A sentinel in worldPos shows that asking for a parent the node lacks returns zero and leaves
    // the cache alone.
    node->worldPos = glm::vec3(-7);
    expectNear(node->getWorldPos(1), glm::vec3(0));  // no such parent: cache untouched
    expectNear(node->worldPos, glm::vec3(-7));
}

INSTANTIATE_TEST_SUITE_P(Table, WorldPosition, ::testing::Values(
    WorldPosCase{"underRoot", {{{3, 4, 5}}}, {3, 4, 5}},
    WorldPosCase{"parentUnderMovedRoot", {{{10, 0, 0}}, {{3, 4, 5}}}, {13, 4, 5}},
    WorldPosCase{"threeLevels", {{{1, 0, 0}}, {{0, 2, 0}}, {{0, 0, 3}}}, {1, 2, 3}},
    WorldPosCase{"rotatedScaledMiddle", {{{5, 0, 0}}, {{1, 0, 0}, 1, 3.0f}, {{1, 0, 0}}}, {6, 3, 0}},
    // Levels that do not move their origin are climbed over, rotation and scale included.
    WorldPosCase{"zeroTranslationClimbed",
                 {{{10, 0, 0}, 1, 2.0f}, {{1, 0, 0}}, {{0, 0, 0}, 2, 5.0f}, {{0, 0, 0}, 1, 3.0f}},
                 {10, 2, 0}},
    WorldPosCase{"allAtOrigin", {{{0, 0, 0}, 1, 2.0f}, {{0, 0, 0}}}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The entity and its childTransform add no offset, so content inside the entity sits at root's
// origin (0,0,7). For the shared leaf, the index selects the parent: 0 gives the first transform's
// origin and 1 the second's.
TEST(WorldPosition, ThroughAnEntityAndThroughEachOfSeveralParents) {
    Transform root;
    root.translate(0, 0, 7, false);
    auto* entity = new Entity();
    root.addChild(entity, false);
    auto* content = new Leaf();
    entity->childTransform->addChild(content, false);
    expectNear(content->getWorldPos(0), glm::vec3(0, 0, 7));
    expectNear(entity->getWorldPos(0), glm::vec3(0, 0, 7));

    int deaths = 0;
    auto* shared = new SharedLeaf(true, &deaths);
    Transform first, second;
    first.translate(1, 0, 0, false);
    second.translate(0, 1, 0, false);
    first.addChild(shared, false);
    second.addChild(shared, false);
    shared->referenceCount = 2;
    expectNear(shared->getWorldPos(0), glm::vec3(1, 0, 0));
    expectNear(shared->getWorldPos(1), glm::vec3(0, 1, 0));
}

// ---- depth, ancestors, parents ---------------------------------------------------------------

TEST(SceneQueries, DepthCountsTransformsUpTheFirstParents) {
    Transform root;
    auto* child = new Transform();
    root.addChild(child, false);
    auto* underRoot = new Leaf();
    auto* underChild = new Leaf();
    root.addChild(underRoot, false);
    child->addChild(underChild, false);
    auto* entity = new Entity();
    child->addChild(entity, false);
    auto* underEntity = new Leaf();
    entity->childTransform->addChild(underEntity, false);

    // Depth counts the Transforms met while climbing from the chosen parent through first parents.
    // underEntity passes the entity's childTransform, child and root, for 3. The root has no
    // parent, so it reads 0, and so does index 1 on a node with only one parent.
    struct { const NodeChild* node; unsigned index; unsigned depth; } table[] = {
        {underRoot, 0, 1}, {underChild, 0, 2}, {entity, 0, 2}, {underEntity, 0, 3},
        {underRoot, 1, 0}, {&root, 0, 0},
    };
    for (const auto& row : table) EXPECT_EQ(row.node->depth(row.index), row.depth);
}

TEST(SceneQueries, AncestorsAreFoundThroughEveryParent) {
    Transform root, otherRoot, unrelated;
    auto* middle = new Transform();
    root.addChild(middle, false);
    auto* lower = new Transform();
    otherRoot.addChild(lower, false);
    int deaths = 0;
    auto* shared = new SharedLeaf(true, &deaths);
    middle->addChild(shared, false);
    lower->addChild(shared, false);
    shared->referenceCount = 2;

    // hasAncestor follows every parent, so otherRoot is found through lower. Null and unrelated
    // transforms are never ancestors, and a root has none at all.
    EXPECT_TRUE(shared->hasAncestor(middle));
    EXPECT_TRUE(shared->hasAncestor(&root));
    EXPECT_TRUE(shared->hasAncestor(&otherRoot));  // through the second parent
    EXPECT_FALSE(shared->hasAncestor(&unrelated));
    EXPECT_FALSE(shared->hasAncestor(nullptr));
    EXPECT_FALSE(root.hasAncestor(middle));
}

// Without a parent, firstParent warns and returns null. With throwOnWarn on under a catcher, the
// warning surfaces as a FatalError carrying its text.
TEST(SceneQueries, FirstParentOfAParentlessNodeWarnsAndIsNull) {
    Log::throwOnWarn = false;
    Leaf orphan;
    EXPECT_EQ(orphan.firstParent(), nullptr);

    FatalCatcher catcher;
    Log::throwOnWarn = true;
    try {
        orphan.firstParent();
        ADD_FAILURE() << "no warning";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "The list of parents was empty - Return nullptr");
    }
    Log::throwOnWarn = false;
}

TEST(EntityBookkeeping, ChildTransformSharesTheEntitysParent) {
    Transform parent;
    auto* entity = new Entity();
    parent.addChild(entity, false);
    // The entity and its childTransform list the same parent, but the parent's children hold only
    // the entity.
    EXPECT_EQ(entity->parents, std::vector<Transform*>{&parent});
    EXPECT_EQ(entity->childTransform->parents, std::vector<Transform*>{&parent});
    EXPECT_EQ(parent.children, std::vector<NodeChild*>{entity});

    // Re-adding only moves it.
    parent.addChild(new Leaf(), false);
    // Adding an existing child again moves it to the end of children and adds no second parent
    // entry.
    parent.addChild(entity, false);
    EXPECT_EQ(parent.children.back(), entity);
    EXPECT_EQ(entity->childTransform->parents, std::vector<Transform*>{&parent});

    // Removing the entity clears the parents of both the entity and its childTransform.
    EXPECT_EQ(parent.removeChild(entity), 1);
    EXPECT_TRUE(entity->parents.empty());
    EXPECT_TRUE(entity->childTransform->parents.empty());

    // Without deleteChildTransform the content outlives the entity.
    std::vector<std::string> journal;
    Transform* kept = entity->childTransform;
    kept->addChild(new Leaf(&journal, "content"), false);
    // With deleteChildTransform off, deleting the entity leaves its transform and that transform's
    // content alive; deleting the transform then deletes its child, as the journal shows.
    entity->deleteChildTransform = false;
    delete entity;
    EXPECT_TRUE(journal.empty());
    delete kept;
    EXPECT_EQ(journal, std::vector<std::string>{"content deleted"});
}

// ---- tree printing -----------------------------------------------------------------------------

TEST(TreePrinting, RootWithTwoChildren) {
    // Every child line carries a two-character prefix before its type name, and the last child's
    // prefix differs from its sibling's. Type names are the most-derived runtime names, including
    // namespaces.
    Transform root;
    auto* a = new Leaf();
    auto* b = new Leaf();
    root.addChild(a, false);
    root.addChild(b, false);
    EXPECT_EQ(treeOf(root),
              "class Transform " + address(&root) + "\n"
              "\xC3\xC4" "class velk::test::Leaf " + address(a) + "\n"
              "\xC0\xC4" "class velk::test::Leaf " + address(b) + "\n");
}

TEST(TreePrinting, OpenLevelsAndEntities) {
    Transform root;
    // Called with no second argument, addChild wraps the leaf in a new Transform and returns that
    // wrapper, so a's only child is the leaf.
    Transform* a = root.addChild(new Leaf());
    auto* x = dynamic_cast<Leaf*>(a->children.front());
    auto* lamp = new Lamp();
    root.addChild(lamp, false);
    auto* y = new Leaf();
    lamp->childTransform->addChild(y, false);
    auto* last = new Leaf();
    root.addChild(last, false);

    // The entity's childTransform prints on its own line at the entity's level, directly after it,
    // with its children indented beneath. Lines nested under a sibling that is not last start with
    // an extra marker for the level that is still open.
    EXPECT_EQ(treeOf(root),
              "class Transform " + address(&root) + "\n"
              "\xC3\xC4" "class Transform " + address(a) + "\n"
              "\xB3 \xC0\xC4" "class velk::test::Leaf " + address(x) + "\n"
              "\xC3\xC4" "class velk::test::Lamp " + address(lamp) + "\n"
              "\xC3\xC4" "class Transform " + address(lamp->childTransform) + "\n"
              "\xB3 \xC0\xC4" "class velk::test::Leaf " + address(y) + "\n"
              "\xC0\xC4" "class velk::test::Leaf " + address(last) + "\n");

    // Printed from the entity itself, last at depth 0: no open levels below it.
    EXPECT_EQ(treeOf(*lamp),
              "class velk::test::Lamp " + address(lamp) + "\n"
              "class Transform " + address(lamp->childTransform) + "\n"
              "\xC0\xC4" "class velk::test::Leaf " + address(y) + "\n");
    // The address is the whole object's, whichever interface prints it.
    EXPECT_NE(address(static_cast<NodeChild*>(lamp)), address(lamp));
}

// ---- refused parenting ---------------------------------------------------------------------------

// root -> a -> b, root -> entity -> (entity's transform) -> inner; another root apart.
class RefusedParenting : public ::testing::Test {
public:
    Transform root, otherRoot;
    Transform* a = new Transform();
    Transform* b = new Transform();
    Entity* entity = new Entity();
    Transform* inner = new Transform();
    void SetUp() override {
        root.addChild(a, false);
        a->addChild(b, false);
        root.addChild(entity, false);
        entity->childTransform->addChild(inner, false);
    }
    // Records both printed trees and each node's parents list, so any change to children or
    // parents shows up as a difference.
    std::string snapshot() const {
        std::ostringstream out;
        out << treeOf(root) << treeOf(otherRoot);
        for (const NodeChild* n : {static_cast<const NodeChild*>(a), static_cast<const NodeChild*>(b),
                                   static_cast<const NodeChild*>(entity),
                                   static_cast<const NodeChild*>(entity->childTransform),
                                   static_cast<const NodeChild*>(inner)}) {
            for (const Transform* p : n->parents) out << p << ' ';
            out << '\n';
        }
        return out.str();
    }
};

struct RefusalCase {
    const char* name;
    // Makes one parenting attempt on the fixture and returns whatever addChild returned.
    std::function<Transform*(RefusedParenting&)> add;
    const char* error;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// The exact texts expected from FatalError::what().
const char* const CYCLE = "Cannot parent a node to one of it's ancestors";
const char* const TWO_PARENTS = "Transform should never have more than one parent";

class Refusal : public RefusedParenting, public ::testing::WithParamInterface<RefusalCase> {};

// First, under a catcher with throwOnError on, the attempt must throw the expected text and leave
// the tree unchanged. Then, with it off, the same attempt must return null, still without changing
// anything.
TEST_P(Refusal, IsReportedAndLeavesTheTreeAsItWas) {
    const std::string before = snapshot();
    {
        FatalCatcher catcher;
        Log::throwOnError = true;
        try {
            GetParam().add(*this);
            ADD_FAILURE() << "no error";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), GetParam().error);
        }
        Log::throwOnError = false;
    }
    EXPECT_EQ(snapshot(), before);
    // With the error not fatal the add is refused: no cycle, no second owner.
    EXPECT_EQ(GetParam().add(*this), nullptr);
    EXPECT_EQ(snapshot(), before);
    root.update(nullptr);  // the walks still end
}

// A true second argument wraps the child in a new Transform. Wrapping b, which already has a as
// its parent, therefore counts as a second parent. Adding the entity under inner, which lies
// inside the entity, is a cycle, and addParent is refused just as addChild is.
INSTANTIATE_TEST_SUITE_P(Table, Refusal, ::testing::Values(
    RefusalCase{"ancestor", [](RefusedParenting& f) { return f.b->addChild(f.a, false); }, CYCLE},
    RefusalCase{"rootUnderWrapper", [](RefusedParenting& f) { return f.b->addChild(&f.root, true); }, CYCLE},
    RefusalCase{"itself", [](RefusedParenting& f) { return f.b->addChild(f.b, false); }, CYCLE},
    RefusalCase{"entityIntoItsOwnTransform",
                [](RefusedParenting& f) { return f.entity->childTransform->addChild(f.entity, false); }, CYCLE},
    RefusalCase{"entityBelowItself", [](RefusedParenting& f) { return f.inner->addChild(f.entity); }, CYCLE},
    RefusalCase{"transformWithAParent", [](RefusedParenting& f) { return f.otherRoot.addChild(f.b, false); },
                TWO_PARENTS},
    RefusalCase{"entityWithAParent", [](RefusedParenting& f) { return f.otherRoot.addChild(f.entity); },
                TWO_PARENTS},
    RefusalCase{"ownChildUnderAWrapper", [](RefusedParenting& f) { return f.a->addChild(f.b, true); },
                TWO_PARENTS},
    RefusalCase{"directSecondParent",
                [](RefusedParenting& f) { f.b->addParent(&f.otherRoot); return static_cast<Transform*>(nullptr); },
                TWO_PARENTS}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a catcher, throwOnError makes the refused add exit with code 2 and exactly the fatal
// line on stderr.
TEST(SceneGraphDeathTest, AncestorAsChildIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Log::throwOnError = true;
            Transform root;
            Transform* wrapper = root.addChild(new Leaf());
            wrapper->addChild(&root, false);
        },
        ::testing::ExitedWithCode(2), "^fatal: Cannot parent a node to one of it's ancestors\n$");
}

// The same stop applies to a transform added to a second parent.
TEST(SceneGraphDeathTest, SecondParentOfATransformIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Log::throwOnError = true;
            Transform first;
            Transform second;
            auto* child = new Transform();
            first.addChild(child, false);
            second.addChild(child, false);
        },
        ::testing::ExitedWithCode(2), "^fatal: Transform should never have more than one parent\n$");
}

}  // namespace
