#include "engine/graphics/SpriteSheetAnimation.h"

#include "engine/core/Step.h"
#include "engine/graphics/Texture.h"

#include <cassert>
#include <cmath>
#include <utility>

SpriteSheetAnimation::SpriteSheetAnimation(Texture* texture, std::vector<velk::Rectangle> frames,
                                           float secondsPerFrame, bool loop)
    : frames(std::move(frames)), texture(texture), secondsPerFrame(secondsPerFrame), loop(loop) {
    if (texture != nullptr) ++texture->referenceCount;
}

SpriteSheetAnimation::~SpriteSheetAnimation() {
    if (texture != nullptr) texture->release();
}

void SpriteSheetAnimation::update(Step* step) {
    // Without a positive duration no frame is ever over: the animation holds its frame.
    if (frames.empty() || !(secondsPerFrame > 0.0f)) return;
    // Time that cannot be counted (an infinite or NaN step, a sum that overflows, more
    // frames than a double holds) is dropped and the frame held, so later steps count again.
    const double before = std::isfinite(elapsed) ? elapsed : 0.0;
    elapsed = before + step->deltaTime;
    if (!std::isfinite(elapsed)) {
        elapsed = before;
        return;
    }
    if (!(elapsed >= secondsPerFrame)) return;
    // The frames covered are counted at once, so a tiny duration costs no long loop.
    const double passed = std::floor(elapsed / secondsPerFrame);
    if (!std::isfinite(passed)) {
        elapsed = before;
        return;
    }
    elapsed = std::fmod(elapsed, static_cast<double>(secondsPerFrame));
    const double count = static_cast<double>(frames.size());
    const double next = static_cast<double>(currentFrame) + passed;
    if (next < count) {
        currentFrame = static_cast<unsigned>(next);
    } else if (loop) {
        currentFrame = static_cast<unsigned>(std::fmod(next, count));
    } else {
        currentFrame = static_cast<unsigned>(frames.size() - 1);
        elapsed = 0.0;  // stays on the last frame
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
