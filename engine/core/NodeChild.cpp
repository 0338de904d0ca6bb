/*
 * Implements a scene-graph child's parent list and its cached casts to the updatable and
 * renderable sides. It also walks up the parents to find depth, ancestors and a world position.
 * The casts are keyed by the dynamic type that findSides records, so asUpdatable and asRenderable
 * redo them only when that type changes. printHierarchy writes one tree line with box-drawing
 * bytes and the demangled class name.
 */
#include "engine/core/NodeChild.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

std::string demangled(const char* name) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the pointer is released with std::free; on
    // failure the raw name is kept.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

// Tree lines use the code-page-437 box-drawing bytes.
constexpr char CORNER = '\xC0';
constexpr char TEE = '\xC3';
constexpr char HORIZONTAL = '\xC4';
constexpr char VERTICAL = '\xB3';

}  // namespace

void NodeChild::findSides() {
    sides.updatable = dynamic_cast<NodeUpdatable*>(this);
    sides.renderable = dynamic_cast<NodeRenderable*>(this);
    // Inside a constructor typeid gives the class being built, so the recorded type lets later
    // calls notice when the full type has been reached.
    sides.type = &typeid(*this);
}

NodeUpdatable* NodeChild::asUpdatable() {
    if (sides.type != &typeid(*this)) findSides();
    return sides.updatable;
}

NodeRenderable* NodeChild::asRenderable() {
    if (sides.type != &typeid(*this)) findSides();
    return sides.renderable;
}

bool NodeChild::hasAncestor(const Transform* t) const {
    if (t == nullptr) return false;
    // Direct parents are checked first, then each parent's own ancestors, depth first.
    if (std::find(parents.begin(), parents.end(), t) != parents.end()) return true;
    for (const Transform* parent : parents) {
        if (parent->hasAncestor(t)) return true;
    }
    return false;
}

void NodeChild::addParent(Transform* parent) {
    parents.push_back(parent);
    makeCumulativeModelMatrixDirty();
}

void NodeChild::removeParent(Transform* parent) {
    for (auto it = parents.rbegin(); it != parents.rend(); ++it) {
        if (*it == parent) {
            // std::next(it).base() is the forward iterator at the element the reverse iterator
            // points to. Removing a parent does not dirty the node.
            parents.erase(std::next(it).base());
            return;
        }
    }
}

Transform* NodeChild::firstParent() const {
    if (parents.empty()) {
        Log::warn("The list of parents was empty - Return nullptr");
        return nullptr;
    }
    return parents.front();
}

void NodeChild::makeCumulativeModelMatrixDirty() { cumulativeModelMatrixDirty = true; }

glm::vec3 NodeChild::getWorldPos(unsigned parentIndex) {
    if (parentIndex >= parents.size()) return glm::vec3(0.0f);
    // Climb over transforms that do not move their origin; the first one that does
    // is placed by its parent's world matrix.
    Transform* p = parents[parentIndex];
    glm::vec3 t;
    Transform* placer;
    for (;;) {
        t = p->translationVector;
        if (p->parents.empty()) {
            placer = nullptr;  // p is a root: its origin sits at its own translation
            break;
        }
        Transform* g = p->parents.front();
        if (t != glm::vec3(0.0f)) {
            placer = g;
            break;
        }
        p = g;
    }
    // For a node under A at the origin, A under B translated by (1, 2, 3), and B under root R, the
    // loop passes A and stops at B with R as placer. The result is R's cumulative model matrix
    // applied to (1, 2, 3).
    worldPos = placer == nullptr ? t : glm::vec3(placer->getCumulativeModelMatrix() * glm::vec4(t, 1.0f));
    return worldPos;
}

void NodeChild::printHierarchy(unsigned depth, bool last, std::vector<unsigned> openLevels) const {
    std::string line;
    for (unsigned i = 1; i <= depth; ++i) {
        // With depth 2, last false and open levels {1}, the line starts with the vertical and a
        // space, then the tee and the horizontal.
        if (i == depth) {
            line += last ? CORNER : TEE;
            line += HORIZONTAL;
        } else if (std::find(openLevels.begin(), openLevels.end(), i) != openLevels.end()) {
            line += VERTICAL;
            line += ' ';
        } else {
            line += "  ";
        }
    }
    line += "class " + demangled(typeid(*this).name()) + " ";
    // The address of the whole object, the same through every interface.
    std::cout << line << dynamic_cast<const void*>(this) << std::endl;
}

unsigned NodeChild::depth(unsigned parentIndex) const {
    if (parentIndex >= parents.size()) return 0;
    unsigned count = 0;
    // Only first parents are followed: a parent with one root above it counts 2.
    for (const Transform* p = parents[parentIndex]; p != nullptr;
         p = p->parents.empty() ? nullptr : p->parents.front()) {
        ++count;
    }
    return count;
}
