/*
 * Builds the maker logo scene's graph and drives its animation from three curves of the scene
 * clock, which animate applies on each update to the pivot's holder transform and to the HSV
 * component.
 */
#include "engine/scenes/SceneQuillbrook.h"

#include "engine/core/Entity.h"
#include "engine/core/Step.h"
#include "engine/graphics/MeshEntity.h"
#include "engine/graphics/PointLight.h"
#include "engine/graphics/shader/ShaderComponentHsv.h"

#include <algorithm>
#include <cmath>

// Traced: at clock 1 or less the result is -30. Just past 1 the phase is about -5.34 and the sine
// about 0.81, giving about 24.3. At clock 2.5 (f 1.5, g 0.5) the sine is about 0.59 and the decay
// 2^-5, giving about 0.55.
float velk::splash::makerLogoDrop(float clock) {
    const float f = std::max(clock - 1.f, 0.f);
    if (f == 0.f) return -30.f;
    const float g = f / 3.f;
    if (g == 1.f) return 0.f;
    const float phase = (g * 3.f - 1.02f) * 6.283184f / 1.2f;
    const auto sine = static_cast<float>(std::sin(static_cast<double>(phase)));
    const auto decay = static_cast<float>(std::pow(2.0, static_cast<double>(-10.f * g)));
    return (sine * (30.f * decay) + 30.f) - 30.f;
}

// The two pieces meet at q 1 (clock 1.375) with 0.5; q 2 (clock 1.75) gives exactly 1.
float velk::splash::makerLogoFade(float clock) {
    const float q = std::max(clock - 1.f, 0.f) / 0.375f;
    if (q < 1.f) return q * 0.5f * q * q * q * q;
    const float r = q - 2.f;
    return (r * r * r * r * r + 2.f) * 0.5f;
}

// Clock 5.6 gives i 0.4 and +0.08 (the small rise); clock 6.5 gives i 1 and -10; clock 8, where
// the scene ends, gives -110. A NaN clock also yields 0.
float velk::splash::makerLogoFall(float clock) {
    const float x = clock - 1.f;
    if (!(x > 4.f)) return 0.f;
    const float i = std::max(x - 4.f, 0.f) / 1.5f;
    return -((i * 1.75f - 0.75f) * (i * 10.f * i));
}

SceneQuillbrook::SceneQuillbrook(Game* game)
    : LogoSplashScene(game, true, glm::vec3(0.1f, -5.f, 18.f), 90.f, 15.f), pivot(new Entity()) {
    Texture* texture = loadKeptTexture("assets/engine basics/quillbrook-logo-tex.png");

    Transform* pivotHolder = childTransform->addChild(pivot, true);
    pivotHolder->scale(10.f, 10.f, 10.f, true);
    pivotHolder->translate(0.f, 10.f, 0.f, true);

    letters = loadLogoMesh("assets/engine basics/quillbrook-logo-noheart.obj", texture);
    heart = loadLogoMesh("assets/engine basics/quillbrook-logo-heartonly.obj", texture);
    pivot->childTransform->addChild(letters, false);
    pivot->childTransform->addChild(heart, false);
    pivot->childTransform->translate(0.f, -0.9f, 0.f, true);

    auto* light = new PointLight(glm::vec3(1.f, 1.f, 1.f), 0.5f, 0.001f, -1.f);
    lights.push_back(light);
    childTransform->addChild(light, true)->translate(0.f, 10.f, 0.f, true);
}

bool SceneQuillbrook::animate(Step* step) {
    timer = static_cast<float>(static_cast<double>(timer) + step->deltaTime * 2.0);
    const float drop = velk::splash::makerLogoDrop(timer);
    const float fade = std::min(velk::splash::makerLogoFade(timer), 1.f);
    const float fall = velk::splash::makerLogoFall(timer);

    Transform* pivotHolder = pivot->firstParent();
    // A turn of 3 x drop degrees about +x.
    const float half = 3.f * drop * 0.017453292f * 0.5f;
    pivotHolder->setOrientation(glm::quat(std::cos(half), std::sin(half), 0.f, 0.f));
    hsvComponent->setValue(fade);
    hsvComponent->setSaturation(fade);
    // The absolute y keeps the constructor's lift of 10 as the rest height, so the first drop of
    // -30 puts the pivot at -20.
    pivotHolder->translate(0.f, (fall + drop) + 10.f, (fall + drop) / 3.f, false);
    return timer > 8.f;
}
