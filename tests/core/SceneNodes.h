// SceneNodes.h: small scene-graph nodes for the scene-graph tests: a leaf that records
// its walks and its death, and a shared resource leaf.
#pragma once

#include "engine/core/MatrixStack.h"
#include "engine/core/NodeChild.h"
#include "engine/core/NodeResource.h"

#include <functional>
#include <string>
#include <vector>

namespace velk::test {

// A child that takes part in every walk and tells what happened to it.
class Leaf : public NodeChild, public NodeUpdatable, public NodeRenderable, public NodeLoadable {
public:
    explicit Leaf(std::vector<std::string>* journal = nullptr, std::string name = "")
        : journal(journal), name(std::move(name)) {}
    ~Leaf() override { note("deleted"); }

    void update(Step*) override {
        note("update");
        if (onUpdate) onUpdate();
    }
    void render(MatrixStack* matrixStack, RenderOptions*) override {
        note("render");
        seenModelMatrix = matrixStack->currentModelMatrix;
    }
    void load() override {
        note("load");
        NodeLoadable::load();
    }
    void unload() override {
        note("unload");
        NodeLoadable::unload();
    }

    std::vector<std::string>* journal;
    std::string name;
    std::function<void()> onUpdate;
    glm::mat4 seenModelMatrix{0.0f};

private:
    void note(const std::string& what) {
        if (journal != nullptr) journal->push_back(name + " " + what);
    }
};

// A shared child (a mesh or a sound, say) that counts its deaths.
class SharedLeaf : public NodeChild, public NodeResource {
public:
    SharedLeaf(bool autoRelease, int* deaths) : NodeResource(autoRelease), deaths(deaths) {}
    ~SharedLeaf() override { ++*deaths; }
    int* deaths;
};

}  // namespace velk::test
