#include "engine/graphics/SpriteSheetAnimation.h"

#include "engine/core/Step.h"
#include "engine/graphics/Texture.h"

#include <cassert>
#include <utility>

SpriteSheetAnimation::SpriteSheetAnimation(Texture* texture, std::vector<velk::Rectangle> frames,
                                           float secondsPerFrame, bool loop)
    : frames(std::move(frames)), texture(texture), secondsPerFrame(secondsPerFrame), loop(loop) {
    assert(secondsPerFrame > 0.0f);
    if (texture != nullptr) ++texture->referenceCount;
}

SpriteSheetAnimation::~SpriteSheetAnimation() {
    if (texture != nullptr) texture->release();
}

void SpriteSheetAnimation::update(Step* step) {
    if (frames.empty()) return;
    elapsed += step->deltaTime;
    while (elapsed >= secondsPerFrame) {
        elapsed -= secondsPerFrame;
        if (currentFrame + 1 < frames.size()) {
            ++currentFrame;
        } else if (loop) {
            currentFrame = 0;
        } else {
            elapsed = 0.0;  // stays on the last frame
            break;
        }
    }
}

void SpriteSheetAnimation::load() {
    if (texture != nullptr) texture->load();
    NodeLoadable::load();
}

void SpriteSheetAnimation::unload() {
    if (texture != nullptr) texture->unload();
    NodeLoadable::unload();
}

std::vector<velk::Rectangle> SpriteSheetAnimation::gridFrames(unsigned columns, unsigned rows, unsigned count) {
    assert(columns > 0 && rows > 0);
    const unsigned cells = columns * rows;
    if (count == 0 || count > cells) count = cells;
    const float width = 1.0f / static_cast<float>(columns);
    const float height = 1.0f / static_cast<float>(rows);
    std::vector<velk::Rectangle> result;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned column = i % columns;
        const unsigned row = i / columns;  // 0 is the top row
        result.emplace_back(static_cast<float>(column) * width, 1.0f - static_cast<float>(row + 1) * height,
                            width, height);
    }
    return result;
}
