// MY_Scene.h: the drum-machine screen, the program's only scene. It keeps the drum
// machine (AutoDrums) in its scene graph and an interface over it: title and logo, the
// controls line, a time slider following the bar, a tempo slider, the "Random Seed" and
// "Load Seed" buttons and the seed being typed. Digits (on release) type the seed,
// Backspace erases, Space loads it, Escape closes the window. The scene is drawn into a
// frame buffer of its own, shown through a render surface, with the interface on top.
// Depends on Scene, Game (viewport), the interface classes, the text shader, the render
// surface and frame buffer, the content's assets (Scenario) and the music generator.
#pragma once

#include "engine/scenes/Scene.h"
#include "engine/ui/UILayer.h"

#include <string>

class AutoDrums;
class ComponentShaderText;
class RenderSurface;
class Shader;
class SliderControlled;
class SliderController;
class StandardFrameBuffer;
class TextLabel;

class MY_Scene : public Scene {
public:
    // The frame buffer, surface and text shader are made here and held without a count:
    // the destructor deletes each one only when nobody else holds it.
    Shader* screenSurfaceShader;            // "assets/engine basics/DefaultRenderSurface"
    RenderSurface* screenSurface;           // shows screenFrameBuffer on the window
    StandardFrameBuffer* screenFrameBuffer; // the scene is drawn into it
    ComponentShaderText* textShader;        // dark grey, for every label
    // The interface's root; every element is built on its physics world.
    UILayer uiLayer;
    // A child of the scene root, owned through the scene graph.
    AutoDrums* drums;
    SliderControlled* timeSlider;  // shows the drums' elapsed time
    SliderController* bpmSlider;   // writes bpm
    // The tempo on the slider; the music takes it at the next load.
    float bpm;
    // Its rendered text is the seed: digits only, never empty, at most ten characters
    // and never above 4294967295.
    TextLabel* seedLabel;

    // Only stores game (a game builds its first scene before its own Game part). Ends
    // with a load of the seed "0": the first bar is printed and loops from the start.
    explicit MY_Scene(Game* game);
    ~MY_Scene() override;
    MY_Scene(const MY_Scene&) = delete;
    MY_Scene& operator=(const MY_Scene&) = delete;

    // Space, Escape, Backspace, the digits released this frame, the interface's size,
    // the scene graph (the drums), then the interface (picking and its button events).
    void update(Step* step) override;
    // The scene into the frame buffer (sized to the game's viewport, cleared pink), the
    // frame buffer over the window, then the interface.
    void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
    void load() override;
    void unload() override;

    // Reseeds the music generator with the seed text, takes the tempo, generates and
    // prints the new bar, then prints its length and duration. A text that is not a
    // seed keeps the current bar and prints nothing.
    void loadSeed();
    // The "Random Seed" button: the next value of the standard generator becomes the
    // seed text and is loaded.
    void randomSeedClicked();

    // The seed text with digit appended, or text unchanged when that would make it
    // longer than ten characters or worth more than 4294967295.
    static std::wstring appendDigit(const std::wstring& text, wchar_t digit);
    // Reads a seed text: one to ten decimal digits worth at most 4294967295.
    static bool parseSeed(const std::wstring& text, unsigned& seed);
};
