/*
 * The program's one screen. It owns a drum player built from three scenario sounds, renders the
 * scene into a window-sized frame buffer shown through a render surface, and draws an interface
 * layer in window pixels on top. The constructor builds the interface tree: a title column, and a
 * controls column holding a read-only time slider bound to the drums' elapsed time, a tempo slider
 * writing bpm, two buttons and a seed label. The seed label's rendered text is the only store of
 * the seed: digit keys and backspace edit it, and loadSeed parses it, passes it to seedRandom and
 * regenerates the drums.
 */
#include "game/MY_Scene.h"

#include "engine/core/Keyboard.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"
#include "engine/core/Velk.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/Plane.h"
#include "engine/graphics/RenderSurface.h"
#include "engine/graphics/StandardFrameBuffer.h"
#include "engine/graphics/shader/ComponentShaderText.h"
#include "engine/graphics/shader/ShaderComponentText.h"
#include "engine/scenario/AssetAudio.h"
#include "engine/scenario/AssetFont.h"
#include "engine/scenario/AssetTexture.h"
#include "engine/scenario/Scenario.h"
#include "engine/scenes/Game.h"
#include "engine/ui/HorizontalLinearLayout.h"
#include "engine/ui/SliderControlled.h"
#include "engine/ui/SliderController.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/VerticalLinearLayout.h"
#include "game/music/AutoDrums.h"
#include "game/music/Random.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <sstream>

namespace {

// Ten digits are enough for every 32-bit value, so longer text is rejected before parsing.
constexpr std::size_t MAX_SEED_CHARACTERS = 10;
// Parsing is done in 64 bits, so ten digits cannot overflow before this range check.
constexpr std::uint64_t MAX_SEED = std::numeric_limits<std::uint32_t>::max();

// The light pink the screen is cleared with.
constexpr float CLEAR_RED = 254.f / 255.f;
constexpr float CLEAR_GREEN = 190.f / 255.f;
constexpr float CLEAR_BLUE = 223.f / 255.f;

// Sets pixels directly, without the classification in setSize, where values up to 1.00001 would
// become ratios.
void setPixels(UIUnit& unit, float pixels) {
    unit.type = UIUnit::PIXEL;
    unit.pixelSize = pixels;
}

}  // namespace

MY_Scene::MY_Scene(Game* game)
    : Scene(game),
      screenSurfaceShader(new Shader("assets/engine basics/DefaultRenderSurface", false, true)),
      screenSurface(new RenderSurface(screenSurfaceShader)),
      screenFrameBuffer(new StandardFrameBuffer()),
      textShader(new ComponentShaderText()),
      uiLayer(0.f, 0.f, 0.f, 0.f),
      drums(nullptr),
      timeSlider(nullptr),
      bpmSlider(nullptr),
      bpm(120.f),
      seedLabel(nullptr) {
    textShader->textComponent->setColor(56.f / 255.f, 56.f / 255.f, 56.f / 255.f);
    // The frame buffer follows the viewport, so the surface shows it one texel per pixel
    // and only its base level is ever sampled: without a mipmap filter the surface does
    // not rebuild a chain of smaller levels on every frame that nothing reads.
    screenSurface->minFilter = GL_LINEAR;

    // The scenario must hold the SNARE, KICK and RIDE audio assets before the scene is built.
    drums = new AutoDrums(Scenario::getAudio("SNARE")->sound, Scenario::getAudio("KICK")->sound,
                          Scenario::getAudio("RIDE")->sound);
    // The "Random Seed" values form the same sequence in every run.
    std::srand(250);
    // As a child of the scene's root, the drums are updated with the scene and go with the root in
    // the destructor.
    childTransform->addChild(drums, false);

    BulletWorld* const world = uiLayer.world;
    // The slider reads elapsedTime on every update; its range starts at the initial duration, and
    // loadSeed sets it again for each new pattern.
    timeSlider = new SliderControlled(world, &drums->elapsedTime, 0.f, drums->duration);
    timeSlider->setPixelHeight(12.f);
    timeSlider->setPixelWidth(290.f);
    setPixels(timeSlider->marginRight, 5.f);
    const glm::vec4 sliderColour(-11.f / 255.f, -75.f / 255.f, -42.f / 255.f, 1.f);
    timeSlider->bgColor = sliderColour;
    timeSlider->fill->bgColor = sliderColour;
    timeSlider->thumb->bgColor = glm::vec4(0.f, -55.f / 255.f, -22.f / 255.f, 1.f);

    // Writes the tempo into bpm after each update; the drums get bpm only when loadSeed generates
    // a pattern, so a drag takes effect at the next load.
    bpmSlider = new SliderController(world, &bpm, 120.f, 30.f, 240.f);
    bpmSlider->setPixelWidth(290.f);
    setPixels(bpmSlider->marginRight, 5.f);
    bpmSlider->setPixelHeight(12.f);

    uiLayer.addMouseIndicator();
    Font* const font = Scenario::getFont("COURIER")->font;
    // Labels get an automatic width (-1), so each one is as wide as its text and cuts only at a
    // line break.
    auto label = [&](const std::wstring& text) {
        auto* made = new TextLabel(world, font, textShader, -1.f);
        made->setText(text);
        return made;
    };
    // A button is an automatically sized, mouse-enabled box with 6 pixels of padding, holding a
    // layout that centres its label; the click handler is moved into it.
    auto button = [&](const std::wstring& text, std::function<void()> onClick) {
        auto* made = new NodeUI(world, false);
        made->setMouseEnabled(true);
        made->setWidth(-1.f);
        made->setHeight(-1.f);
        setPixels(made->marginRight, 6.f);
        made->setPadding(6.f);
        made->onClick = std::move(onClick);
        auto* centred = new HorizontalLinearLayout(world);
        centred->horizontalAlignment = LinearLayout::CENTER;
        centred->verticalAlignment = LinearLayout::CENTER;
        centred->setWidth(-1.f);
        centred->setHeight(-1.f);
        centred->addChild(label(text));
        made->addChild(centred);
        return made;
    };

    auto* page = new HorizontalLinearLayout(world);
    // 1 is a ratio: the page fills the layer, and resize keeps the layer at the window size.
    page->setHeight(1.f);
    page->setWidth(1.f);
    page->verticalAlignment = LinearLayout::CENTER;
    uiLayer.addChild(page);

    auto* titleBlock = new VerticalLinearLayout(world);
    // 100 lies above the ratio limit, so these sizes are pixels.
    titleBlock->setWidth(100.f);
    titleBlock->setHeight(100.f);
    titleBlock->horizontalAlignment = LinearLayout::CENTER;
    page->addChild(titleBlock);
    TextLabel* const title = label(L"Tamboro");
    title->setWidth(100.f);
    title->horizontalAlignment = LinearLayout::CENTER;
    titleBlock->addChild(title);
    auto* logo = new NodeUI(world, false);
    logo->setWidth(90.f);
    logo->setHeight(90.f);
    // The logo image is shown as the element's background texture.
    logo->background->mesh->pushTexture2D(Scenario::getTexture("LOGO")->texture);
    titleBlock->addChild(logo);

    auto* controls = new VerticalLinearLayout(world);
    controls->horizontalAlignment = LinearLayout::LEFT;
    controls->verticalAlignment = LinearLayout::CENTER;
    controls->setHeight(1.f);
    controls->setWidth(1.f);
    page->addChild(controls);
    controls->addChild(label(L"Controls: Type numbers to manually enter a seed"));

    // Each row holds a 30-pixel name label followed by the slider, and is appended to the controls
    // column.
    auto sliderRow = [&](const std::wstring& text, Slider* slider) {
        auto* row = new HorizontalLinearLayout(world);
        TextLabel* const name = label(text);
        name->setPixelWidth(30.f);
        row->addChild(name);
        row->addChild(slider);
        controls->addChild(row);
    };
    sliderRow(L"Time: ", timeSlider);
    sliderRow(L"BPM: ", bpmSlider);

    auto* buttons = new HorizontalLinearLayout(world);
    setPixels(buttons->marginTop, 12.f);
    controls->addChild(buttons);
    // The handlers capture this; the layer is a member, so it goes no later than the scene it
    // calls back into.
    buttons->addChild(button(L"Random Seed", [this] { randomSeedClicked(); }));
    buttons->addChild(button(L"Load Seed", [this] { loadSeed(); }));
    TextLabel* const seedName = label(L"Seed: ");
    seedName->setPadding(0.f, 6.f);
    buttons->addChild(seedName);
    seedLabel = label(L"0");
    seedLabel->setPadding(0.f, 6.f);
    buttons->addChild(seedLabel);

    // Generates the first pattern from the label's seed "0".
    loadSeed();
}

MY_Scene::~MY_Scene() {
    // The root first: the drums give back their sounds before anything else goes.
    if (deleteChildTransform) {
        delete childTransform;
        childTransform = nullptr;
        deleteChildTransform = false;
    }
    velk::deleteUnlessHeld(textShader);
    velk::deleteUnlessHeld(screenSurface);
    velk::deleteUnlessHeld(screenFrameBuffer);
    textShader = nullptr;
    screenSurface = nullptr;
    screenSurfaceShader = nullptr;
    screenFrameBuffer = nullptr;
    // The layer (and with it the labels' last references on the text shader) goes next.
}

void MY_Scene::update(Step* step) {
    // Space regenerates from the current seed text, as Load Seed does.
    if (keyboard->keyJustDown(GLFW_KEY_SPACE)) loadSeed();
    if (keyboard->keyJustDown(GLFW_KEY_ESCAPE)) glfwSetWindowShouldClose(velk::window, GLFW_TRUE);
    if (keyboard->keyJustDown(GLFW_KEY_BACKSPACE)) {
        // Backspace drops the last digit; an emptied label falls back to "0", e.g. "7" becomes ""
        // and then "0", so the label always has text to parse.
        std::wstring text = seedLabel->renderedText;
        if (!text.empty()) {
            text.pop_back();
            seedLabel->setText(text);
        }
        if (seedLabel->renderedText.empty()) seedLabel->setText(L"0");
    }
    // Digits count on release, in ascending key order (the set is ordered).
    for (const auto& released : keyboard->justUp) {
        const int key = released.first;
        if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) {
            const std::wstring& text = seedLabel->renderedText;
            // appendDigit refuses a digit that would make the seed too long or too large. E.g.
            // from "0", pressing 5 gives "05", which parses as 5.
            const std::wstring longer = appendDigit(text, static_cast<wchar_t>(L'0' + (key - GLFW_KEY_0)));
            if (longer != text) seedLabel->setText(longer);
        }
    }

    // The layer is resized from the window size on every update before its tree runs, so ratio
    // sizes follow the window.
    int width = 0;
    int height = 0;
    glfwGetWindowSize(velk::window, &width, &height);
    uiLayer.resize(0.f, static_cast<float>(width), 0.f, static_cast<float>(height));
    // The scene's tree, which holds the drums, is updated before the interface reads from it.
    Scene::update(step);
    uiLayer.update(step);
}

void MY_Scene::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
    // The offscreen buffer is matched to the viewport before it is bound and cleared.
    resizeToViewport(screenFrameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFrameBuffer->frameBufferId);
    // The clear colour is stored in the render options as well; its alpha is kept from the
    // options.
    renderOptions->clearColour[0] = CLEAR_RED;
    renderOptions->clearColour[1] = CLEAR_GREEN;
    renderOptions->clearColour[2] = CLEAR_BLUE;
    glClearColor(CLEAR_RED, CLEAR_GREEN, CLEAR_BLUE, renderOptions->clearColour[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Handed over at once, a software renderer clears while the scene pass below works
    // out its camera (a round trip to the window system), not after it.
    glFlush();

    Scene::render(matrixStack, renderOptions);
    // The surface draws the frame buffer's first colour channel; the window's buffer is bound
    // afterwards for the interface.
    screenSurface->render(screenFrameBuffer->frameBufferChannels[0].id, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The window-sized surface is the frame's heaviest drawing. Handed over now, a
    // software renderer draws it while the interface is being issued; left queued with
    // the interface's many small draws, it held up the one that filled the renderer's
    // batch until the whole surface was drawn.
    glFlush();
    // Drawn last, on top of the scene, with the layer's own camera and no depth test.
    uiLayer.render(matrixStack, renderOptions);
}

void MY_Scene::load() {
    // unload runs these steps in reverse order.
    Scene::load();
    screenSurface->load();
    screenFrameBuffer->load();
    uiLayer.load();
}

void MY_Scene::unload() {
    uiLayer.unload();
    screenFrameBuffer->unload();
    screenSurface->unload();
    Scene::unload();
}

void MY_Scene::loadSeed() {
    unsigned seed = 0;
    // Text that is empty, contains a non-digit, or is too long or too large leaves the current
    // pattern as it is.
    if (!parseSeed(seedLabel->renderedText, seed)) return;
    seedRandom(seed);
    // The tempo slider's value is handed to the drums only here, at generation.
    drums->bpm = bpm;
    drums->generate();
    // A fresh stream: the default float format ("1", "2.66667") whatever formatting
    // someone left on standard output.
    std::ostringstream length;
    std::ostringstream duration;
    length << drums->length;
    duration << drums->duration;
    // Prints the pattern's length and then its duration, one per line.
    std::cout << length.str() << std::endl;
    std::cout << duration.str() << std::endl;
    // Matches the time slider's range to the new pattern; the slider clamps its value at its next
    // update.
    timeSlider->valueMax = drums->duration;
}

void MY_Scene::randomSeedClicked() {
    // The label then holds the new seed, so Space or Load Seed repeats this pattern.
    seedLabel->setText(std::to_wstring(std::rand()));
    loadSeed();
}

std::wstring MY_Scene::appendDigit(const std::wstring& text, wchar_t digit) {
    // The text comes back unchanged if the longer string would not parse.
    const std::wstring longer = text + digit;
    unsigned seed = 0;
    return parseSeed(longer, seed) ? longer : text;
}

bool MY_Scene::parseSeed(const std::wstring& text, unsigned& seed) {
    if (text.empty() || text.size() > MAX_SEED_CHARACTERS) return false;
    std::uint64_t value = 0;
    for (const wchar_t c : text) {
        // Any non-digit rejects the whole text, so signs and spaces never reach the seed.
        if (c < L'0' || c > L'9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - L'0');
    }
    // E.g. "4294967296" has ten digits but exceeds the limit, so it is refused.
    if (value > MAX_SEED) return false;
    seed = static_cast<unsigned>(value);
    return true;
}
