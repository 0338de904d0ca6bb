// Sprite.h: a mesh entity on a unit square centred on the origin whose texture rectangle
// can be driven by a named sprite-sheet animation. Depends on MeshEntity,
// SpriteSheetAnimation and the plane mesh builder. Owners fill `animations` and set
// `currentAnimation` directly; the sprite owns and deletes the animations.
#pragma once

#include "engine/core/Rectangle.h"
#include "engine/graphics/MeshEntity.h"

#include <map>
#include <string>

class SpriteSheetAnimation;

class Sprite : public MeshEntity {
public:
    std::map<std::string, SpriteSheetAnimation*> animations;
    // Drives the texture rectangle; points into animations or is null.
    SpriteSheetAnimation* currentAnimation = nullptr;
    // While false the current animation is not advanced.
    bool playAnimation = true;

    explicit Sprite(Shader* shader);
    ~Sprite() override;

    // Updates the content, then advances the current animation and shows its frame and
    // texture. A current frame past the animation's frames is fatal.
    void update(Step* step) override;
    // Texture coordinates of the four corners from the frame (its top edge on the
    // sprite's top edge); does not mark the mesh dirty.
    void setUvs(const velk::Rectangle& frame);
    void load() override;
    void unload() override;
};
