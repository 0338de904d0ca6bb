/*
 * ResourceManager keeps a static list of resources. load calls load on each entry in list order;
 * destruct deletes them from last to first, skips null entries, ignores reference counts and
 * leaves the list empty. Journalled appends each load and destruction to a shared string so the
 * order can be compared.
 */
#include "engine/core/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string journal;

class Journalled : public NodeResource {
public:
    explicit Journalled(char name) : NodeResource(false), name(name) {}
    ~Journalled() override { journal += std::string("~") + name; }
    void load() override {
        // The base load sets loaded, which the test checks alongside the journal entry.
        NodeResource::load();
        journal += std::string("L") + name;
    }
    char name;
};

TEST(ResourceManager, LoadsInOrderAndDeletesLastFirstSkippingNull) {
    journal.clear();
    auto* a = new Journalled('a');
    auto* b = new Journalled('b');
    b->referenceCount = 5;  // counts are not consulted
    ResourceManager::resources = {a, nullptr, b};
    ResourceManager::load();
    EXPECT_TRUE(a->loaded);
    EXPECT_TRUE(b->loaded);
    ResourceManager::destruct();
    EXPECT_EQ(journal, "LaLb~b~a");
    EXPECT_TRUE(ResourceManager::resources.empty());
}

}  // namespace
