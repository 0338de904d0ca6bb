// SceneQuillbrook.h: the maker logo splash scene, the second logo scene, which hands over
// to the game's first scene. The Quillbrook mark (book and quill, and the heart as a mesh
// of its own) sits on one pivot lit by a point light above it: the pivot drops into
// place with an elastic bounce, its tilt about x following the bounce, while the HSV
// saturation and value bring the colours up; at the end it rises a little and falls
// away. The scene's clock runs at twice the step's time and the scene is over past 8.
// Depends on LogoSplashScene, MeshEntity, Entity, PointLight and the HSV component.
#pragma once

#include "engine/scenes/LogoSplashScene.h"

class Entity;

class SceneQuillbrook : public LogoSplashScene {
public:
    // Carries the two meshes; its parent transform (scaled by 10) is animated.
    Entity* pivot;
    // "quillbrook-logo-noheart.obj" and "quillbrook-logo-heartonly.obj" with the texture
    // "quillbrook-logo-tex.png", lit by the diffuse component.
    MeshEntity* letters;
    MeshEntity* heart;

    explicit SceneQuillbrook(Game* game);

protected:
    bool animate(Step* step) override;
};

namespace velk::splash {

// The pivot's drop offset at clock c: -30 until c passes 1, then an elastic settling
// toward 0 (exactly 0 at c = 4).
float makerLogoDrop(float clock);
// The fade-in at clock c (a quintic ease over 0.75 clock seconds from c = 1; it
// exceeds 1 afterwards, so users clamp it).
float makerLogoFade(float clock);
// The final rise and fall from c = 5 on (0 before).
float makerLogoFall(float clock);

}  // namespace velk::splash
