// SpriteSheetAnimation.h: a named run of frames on one sprite-sheet texture, advanced by
// the frame clock at a fixed duration per frame, looping or stopping on its last frame.
// Depends on Node, Rectangle, Step and Texture. Holds one reference on its texture.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Rectangle.h"

#include <vector>

class Texture;

class SpriteSheetAnimation : public NodeUpdatable, public NodeLoadable {
public:
    // Each frame's rectangle in texture coordinates (0 to 1, y growing upward).
    std::vector<velk::Rectangle> frames;
    // The frame to show.
    unsigned currentFrame = 0;
    // The sheet that holds the frames; counted, may be null.
    Texture* texture;
    float secondsPerFrame;
    // At the end: back to the first frame, or stay on the last.
    bool loop = true;
    // Time gathered toward the next frame.
    double elapsed = 0.0;

    // A secondsPerFrame that is not above 0 (or not a number) holds the current frame.
    SpriteSheetAnimation(Texture* texture, std::vector<velk::Rectangle> frames, float secondsPerFrame,
                         bool loop = true);
    ~SpriteSheetAnimation() override;
    SpriteSheetAnimation(const SpriteSheetAnimation&) = delete;
    SpriteSheetAnimation& operator=(const SpriteSheetAnimation&) = delete;

    // Moves on by as many frames as the step's time covers. A step whose time cannot be
    // counted (infinite, NaN, more frames than a double holds) is dropped: the frame holds.
    void update(Step* step) override;
    // The texture's GL object comes and goes with the animation.
    void load() override;
    void unload() override;

    // The frames of a sheet cut into columns x rows equal cells, in reading order (top
    // row first, left to right); count limits them (0: every cell).
    static std::vector<velk::Rectangle> gridFrames(unsigned columns, unsigned rows, unsigned count = 0);
};
