// SceneSplash.h: the engine logo splash scene, the first of the two logo scenes that a
// game built with splash scenes on runs before its first scene. The Orvane2 mark fades
// in over 4 s (with a slight random flicker below the fade), stays, and fades out from
// 9.5 s to 10.5 s, while the whole frame scrolls vertically through the texture
// coordinates of the surface that shows it; past 10.5 s the scene hands over.
// Depends on LogoSplashScene, MeshEntity, the HSV component, RenderSurface and the
// standard library's rand (two draws per update).
#pragma once

#include "engine/scenes/LogoSplashScene.h"

class SceneSplash : public LogoSplashScene {
public:
    // "assets/engine basics/Orvane2_logo.obj", scaled by 25, with its texture
    // "Orvane2_logo-tex.png"; a child of the scene root.
    MeshEntity* logo;

    explicit SceneSplash(Game* game);

protected:
    // The clock advances by the step's delta; the fade goes to the HSV value and the
    // scroll to the screen surface. Over once the clock is past 10.5 s.
    bool animate(Step* step) override;
};

namespace velk::splash {

// The engine logo's fade at t seconds before the flicker: (t / 4)^5 up to 4 s, 1 until
// 9.5 s, down to 0 at 10.5 s.
float engineLogoFade(float t);
// The frame's vertical shift at t seconds: easing out from 0 to 50 over 6 s, 50 until
// 7 s, 0 until 8 s, then easing in to 25 at 10.5 s (whole numbers show the frame at rest).
float engineLogoScroll(float t);

}  // namespace velk::splash
