/*
 * Places the engine logo in the scene and animates it from two curves of the scene clock, plus two
 * random draws per update.
 */
#include "engine/scenes/SceneSplash.h"

#include "engine/core/Step.h"
#include "engine/graphics/MeshEntity.h"
#include "engine/graphics/RenderSurface.h"
#include "engine/graphics/shader/ShaderComponentHsv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

float velk::splash::engineLogoFade(float t) {
    if (t < 4.f) {
        const float q = std::max(t, 0.f) * 0.25f;
        return q * q * q * q * q;
    }
    const float b = std::max(t - 9.5f, 0.f);
    return (b - 2.f) * b + 1.f;
}

// Example: t 3 gives u -0.5 and 43.75; t 9.25 gives e 0.5 and about 0.78.
float velk::splash::engineLogoScroll(float t) {
    if (t <= 7.f) {
        const float u = std::min(t, 6.f) / 6.f - 1.f;
        return (u * u * u + 1.f) * 50.f;
    }
    const float e = std::max(t - 8.f, 0.f) / 2.5f;
    return e * 25.f * e * e * e * e;
}

SceneSplash::SceneSplash(Game* game)
    : LogoSplashScene(game, false, glm::vec3(-18.5f, -2.f, 17.36f), 60.f, -4.f) {
    Texture* texture = loadKeptTexture("assets/engine basics/Orvane2_logo-tex.png");
    logo = loadLogoMesh("assets/engine basics/Orvane2_logo.obj", texture);
    childTransform->addChild(logo, true)->scale(25.f, 25.f, 25.f, true);
}

bool SceneSplash::animate(Step* step) {
    timer = static_cast<float>(static_cast<double>(timer) + step->deltaTime);
    const float t = timer;

    // The flicker darkens by up to 0.099 and shifts the frame by up to 0.0049 of its
    // height; floating-point division (integer division would always give 0).
    const int r1 = std::rand() % 100;
    const int r2 = std::rand() % 50;
    // At the start the fade is 0, so the value written there lies between -0.099 and 0.
    const float fade = velk::splash::engineLogoFade(t) - static_cast<float>(r1) / 1000.f;
    const float jitter = static_cast<float>(r2) / 10000.f;

    // Upper corners first; the surface repeats its texture.
    const float s = velk::splash::engineLogoScroll(t);
    std::vector<Vertex>& corners = screenSurface->vertices;
    // Both edges move by the same amount, which keeps exactly one texture height between the upper
    // and the lower v.
    corners[0].v = (0.f - s) + jitter + 1.f;
    corners[1].v = (0.f - s) + jitter + 1.f;
    corners[2].v = (0.f - s) + jitter;
    corners[3].v = (0.f - s) + jitter;
    screenSurface->dirty = true;

    hsvComponent->setValue(fade);
    return t > 10.5f;
}
