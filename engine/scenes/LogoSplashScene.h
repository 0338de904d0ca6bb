// LogoSplashScene.h: what the two timed logo scenes (SceneSplash, SceneQuillbrook) share:
// a logo shader ending in an HSV component that fades the logo, a splash camera placed at
// start in its final orientation, the scene drawn into a frame buffer of its own and shown
// on the window through a render surface, an interface layer with the cursor image on
// top, the skip on Enter's release (not its press), the arrow keys moving the camera, and
// the switch to the next scene, which deletes the logo scene at the end of its frame.
// Depends on Scene, Game, UILayer, ComponentShaderBase with the HSV component,
// RenderSurface, StandardFrameBuffer, PerspectiveCamera, Sprite, Texture, ResourceManager,
// Mouse and the OBJ loader; needs the GL context current from construction on.
#pragma once

#include "engine/scenes/Scene.h"
#include "engine/ui/UILayer.h"

#include <glm/glm.hpp>

#include <string>

class MeshEntity;
class PerspectiveCamera;
class Shader;
class ShaderComponentHsv;
class Sprite;
class Texture;

class LogoSplashScene : public Scene {
public:
    // The logo's shader, its HSV component last (owned by the shader); hue 0,
    // saturation 1 and value 1 at construction.
    ComponentShaderBase* logoShader;
    ShaderComponentHsv* hsvComponent;
    // "assets/engine basics/DefaultRenderSurface", held through the surface's count.
    Shader* screenSurfaceShader;
    // Shows the scene's frame buffer on the window.
    RenderSurface* screenSurface;
    // The scene graph is drawn into it, sized to the game's viewport.
    StandardFrameBuffer* screenFrameBuffer;
    // Where the switch at the end goes; Game sets it before the first update.
    std::string nextSceneKey;
    // Holds the cursor image; resized to the window on every update.
    UILayer uiLayer;
    // The cursor image "assets/engine basics/cursor.png" under the layer, drawn with the
    // layer's shader; moved to the mouse after every update.
    Sprite* mouseIndicator;
    // The scene's clock.
    float timer = 0.f;

    // The frame buffers, shaders and surface are the scene's; it takes no count on them
    // and deletes each one on destruction unless somebody else holds it. The textures
    // (the cursor's and the logo's) stay registered until the program ends.
    ~LogoSplashScene() override;

    // The scene's own animation (animate), then the switch when it says the scene is
    // over or Enter was released, the camera moved by the held arrow keys, the scene
    // graph (F12 included), the interface layer resized to the window and updated, and
    // the cursor image moved to the mouse.
    void update(Step* step) override;
    // The scene graph into the scene's frame buffer (cleared to the options' clear
    // colour), that buffer onto the window, then the interface layer on top.
    void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
    void load() override;
    void unload() override;

protected:
    // The components before the HSV component (projection and texture first) are added
    // by the constructor; lit adds the diffuse lighting component between them.
    // The splash camera sits at cameraPosition with the given yaw and pitch.
    LogoSplashScene(Game* game, bool lit, const glm::vec3& cameraPosition, float yaw, float pitch);

    // Advances the scene's clock and animation by one update; true once the scene is over.
    virtual bool animate(Step* step) = 0;

    // A texture the scene keeps until the program ends (ResourceManager deletes it):
    // pixels kept, no auto-release, mipmaps, loaded at once.
    static Texture* loadKeptTexture(const std::string& path);
    // The first mesh of the OBJ file (the others are freed), showing texture, drawn with
    // the logo shader. A file without any mesh is a fatal stop naming it.
    MeshEntity* loadLogoMesh(const std::string& path, Texture* texture);

private:
    // The camera step of the arrow keys: a free-look camera's speed, otherwise 1.
    float cameraSpeed() const;
};
