/*
 * Shows one sprite-sheet frame at a time on a unit-square mesh. Each update advances the current
 * animation, writes the frame's rectangle into the four vertices' texture coordinates and puts the
 * animation's sheet in the mesh's first texture slot. The sprite loads, unloads and deletes the
 * animations in its map.
 */
#include "engine/graphics/Sprite.h"

#include "engine/core/Log.h"
#include "engine/graphics/PlaneMesh.h"
#include "engine/graphics/SpriteSheetAnimation.h"
#include "engine/graphics/Texture.h"

#include <string>

Sprite::Sprite(Shader* shader) : MeshEntity(velk::makeSquarePlaneMesh(0.5f), shader, true) {}

Sprite::~Sprite() {
    for (auto& entry : animations) delete entry.second;
    animations.clear();
    currentAnimation = nullptr;
}

void Sprite::update(Step* step) {
    Entity::update(step);
    if (currentAnimation == nullptr || !playAnimation) return;
    // The texture coordinates change below, so the mesh must upload its vertices again.
    mesh->dirty = true;
    currentAnimation->update(step);
    if (currentAnimation->currentFrame >= currentAnimation->frames.size()) {
        velk::fatal("Sprite animation frame " + std::to_string(currentAnimation->currentFrame) +
                    " out of range (" + std::to_string(currentAnimation->frames.size()) + " frames)");
    }
    setUvs(currentAnimation->frames[currentAnimation->currentFrame]);

    Texture* sheet = currentAnimation->texture;
    if (sheet == nullptr) return;
    if (mesh->textures.empty()) {
        mesh->pushTexture2D(sheet);
    } else if (mesh->textures.front() != sheet) {
        // The new sheet gains its reference before the old one is released, and the swap is
        // flagged so the mesh sees the changed texture.
        ++sheet->referenceCount;
        Texture* replaced = mesh->textures.front();
        mesh->textures.front() = sheet;
        mesh->texturesChanged = true;
        replaced->release();
    }
}

// Example: frame (0.5, 0.5, 0.5, 0.5) gives u from 0.5 to 1 and v from 0.5 to 1, with v = 1 on the
// two top vertices.
void Sprite::setUvs(const velk::Rectangle& frame) {
    const float left = frame.x;
    const float right = frame.x + frame.width;
    const float bottom = frame.y;
    const float top = frame.y + frame.height;
    Vertex* v = mesh->vertices.data();
    v[0].u = left;
    v[0].v = top;
    v[1].u = right;
    v[1].v = top;
    v[2].u = right;
    v[2].v = bottom;
    v[3].u = left;
    v[3].v = bottom;
}

void Sprite::load() {
    if (!loaded) {
        for (auto& entry : animations) entry.second->load();
    }
    MeshEntity::load();
}

void Sprite::unload() {
    if (loaded) {
        for (auto& entry : animations) entry.second->unload();
    }
    MeshEntity::unload();
}
