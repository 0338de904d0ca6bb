// The two logo splash scenes on the test window, driven by hand-made steps: the engine
// logo's fade, flicker and frame scroll, the maker logo's drop, tilt and fade, the ends
// (by the clock or by Enter's release), the arrow keys, the chain that a game with
// splash scenes runs, pixels read back from the window's back buffer, the models inside
// their cameras' views, and the faults of building them (a first scene under a splash
// key, extra shapes in a logo file, a file without a mesh).
#include "engine/core/Keyboard.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/Mouse.h"
#include "engine/core/RenderOptions.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Step.h"
#include "engine/graphics/MeshEntity.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/MousePerspectiveCamera.h"
#include "engine/graphics/RenderSurface.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/StandardFrameBuffer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponentHsv.h"
#include "engine/scenes/SceneQuillbrook.h"
#include "engine/scenes/SceneSplash.h"
#include "SceneTestSupport.h"
#include "support/TestSupport.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using velk::test::FakeTime;
using velk::test::FatalCatcher;
using velk::test::FatalError;
using velk::test::frameLog;
using velk::test::ProbeScene;

namespace {

constexpr int W = 160;
constexpr int H = 120;

using Rgba = std::vector<unsigned char>;

class SplashTest : public velk::test::GameGLTest {
protected:
    void SetUp() override {
        // The scenes read their assets relative to the working folder.
        chdir = std::make_unique<velk::test::ScopedChdir>(VELK_RUNTIME_DIR);
        start(W, H);
        step.deltaTime = 1.0 / 60.0;
    }
    void TearDown() override {
        delete game;
        game = nullptr;
        ResourceManager::destruct();  // the logo textures, with the context still current
        GameGLTest::TearDown();
        chdir.reset();
        std::srand(1);  // the tests seed the C generator: back to where a process starts
    }

    // A game with splash scenes on before a recording first scene "first".
    void makeGame() {
        game = new Game({"first", nullptr}, true);
        game->scenes["first"] = new ProbeScene(game, "first");
        splash = dynamic_cast<SceneSplash*>(game->scenes.at(ORVANE2_SPLASH_KEY));
        quill = dynamic_cast<SceneQuillbrook*>(game->scenes.at(QUILLBROOK_SPLASH_KEY));
        ASSERT_NE(splash, nullptr);
        ASSERT_NE(quill, nullptr);
    }

    // One update of scene whose clock lands exactly on clock (one step from 0).
    void updateAt(LogoSplashScene* scene, double clock, double rate) {
        scene->timer = 0.f;
        step.deltaTime = clock / rate;
        scene->update(&step);
    }

    // Draws the current scene and reads the window's back buffer (bottom row first).
    std::vector<unsigned char> drawAndRead() {
        game->draw();
        std::vector<unsigned char> pixels(static_cast<size_t>(W) * H * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    static Rgba at(const std::vector<unsigned char>& pixels, int x, int y) {
        const auto p = pixels.begin() + (static_cast<size_t>(y) * W + x) * 4;
        return Rgba(p, p + 4);
    }
    // Pixels that are not black, outside the cursor image at the mouse point (mx, my).
    static int litPixels(const std::vector<unsigned char>& pixels, int mx, int my) {
        int lit = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const bool underCursor = x >= mx && x < mx + 32 && y >= my - 32 && y < my;
                const Rgba p = at(pixels, x, y);
                if (!underCursor && p[0] + p[1] + p[2] > 0) ++lit;
            }
        }
        return lit;
    }

    std::unique_ptr<velk::test::ScopedChdir> chdir;
    Game* game = nullptr;
    SceneSplash* splash = nullptr;
    SceneQuillbrook* quill = nullptr;
    Step step;
};

TEST_F(SplashTest, EngineLogoFadesFlickersScrollsAndEndsPastTenAndAHalfSeconds) {
    makeGame();
    // t, fade before the flicker, frame shift.
    const struct {
        float t, fade, scroll;
    } rows[] = {
        {0.f, 0.f, 0.f},     {2.f, 0.03125f, 35.185185f}, {4.f, 1.f, 48.148148f}, {6.5f, 1.f, 50.f},
        {7.5f, 1.f, 0.f},    {10.f, 0.25f, 8.192f},       {10.5f, 0.f, 25.f},
    };
    unsigned seed = 1;
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "t = " << row.t);
        std::srand(++seed);
        updateAt(splash, row.t, 1.0);
        std::srand(seed);  // the two draws the update made
        const int r1 = std::rand() % 100;
        const int r2 = std::rand() % 50;
        const float jitter = static_cast<float>(r2) / 10000.f;
        EXPECT_FLOAT_EQ(splash->timer, row.t);
        EXPECT_NEAR(splash->hsvComponent->value, row.fade - static_cast<float>(r1) / 1000.f, 1e-6f);
        const std::vector<Vertex>& corners = splash->screenSurface->vertices;
        EXPECT_NEAR(corners[0].v, -row.scroll + jitter + 1.f, 1e-4f);
        EXPECT_NEAR(corners[3].v, -row.scroll + jitter, 1e-4f);
        EXPECT_EQ(corners[0].v, corners[1].v);
        EXPECT_EQ(corners[2].v, corners[3].v);
        EXPECT_FLOAT_EQ(corners[0].v - corners[3].v, 1.f);  // shifted, never stretched
        EXPECT_FALSE(game->switchingScene);
    }

    // Between 6 and 8 s (the frame at rest, a whole-number shift) the value only
    // flickers, by up to 0.099 below 1, and the frame by up to 0.0049 of its height.
    std::srand(7);
    float lowest = 1.f, highest = 0.f, largestJitter = 0.f;
    for (int i = 0; i < 200; ++i) {
        updateAt(splash, 6.0 + i * 0.01, 1.0);
        lowest = std::min(lowest, splash->hsvComponent->value);
        highest = std::max(highest, splash->hsvComponent->value);
        largestJitter = std::max(largestJitter, splash->screenSurface->vertices[2].v - std::round(splash->screenSurface->vertices[2].v));
    }
    EXPECT_GE(lowest, 1.f - 0.0991f);
    EXPECT_LT(lowest, 0.95f);  // the flicker is there
    EXPECT_LE(highest, 1.f);
    EXPECT_GT(largestJitter, 0.001f);
    EXPECT_LE(largestJitter, 0.00491f);
    EXPECT_FALSE(game->switchingScene);

    // The first update past 10.5 s asks for the maker logo, deleting this scene.
    splash->timer = 10.5f;
    step.deltaTime = 0.001;
    splash->update(&step);
    EXPECT_TRUE(game->switchingScene);
    EXPECT_TRUE(game->deleteOldScene);
    EXPECT_EQ(game->newSceneKey, QUILLBROOK_SPLASH_KEY);
}

TEST_F(SplashTest, MakerLogoDropsTiltsFadesInAndEndsPastClockEight) {
    makeGame();
    // Clock (twice real time), drop offset d, fall-away b; the pivot is turned by 3d
    // degrees about +x and placed at (0, b + d + 10, (b + d) / 3); saturation and value
    // come up together.
    const struct {
        float clock, drop, fall, colour;
    } rows[] = {
        {1.f, -30.f, 0.f, 0.f},
        {1.75f, -5.2380f, 0.f, 1.f},
        {4.f, 0.f, 0.f, 1.f},
        {8.f, 0.f, -110.f, 1.f},
    };
    Transform* pivot = quill->pivot->firstParent();
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "clock " << row.clock);
        updateAt(quill, row.clock, 2.0);
        EXPECT_FLOAT_EQ(quill->timer, row.clock);
        const glm::quat q = pivot->orientation;
        EXPECT_NEAR(q.y, 0.f, 1e-6f);
        EXPECT_NEAR(q.z, 0.f, 1e-6f);
        EXPECT_NEAR(glm::degrees(2.f * std::atan2(q.x, q.w)), 3.f * row.drop, 2e-3f);
        const float offset = row.fall + row.drop;
        EXPECT_NEAR(pivot->translationVector.x, 0.f, 1e-6f);
        EXPECT_NEAR(pivot->translationVector.y, offset + 10.f, 1e-3f);
        EXPECT_NEAR(pivot->translationVector.z, offset / 3.f, 1e-3f);
        EXPECT_FLOAT_EQ(quill->hsvComponent->saturation, row.colour);
        EXPECT_FLOAT_EQ(quill->hsvComponent->value, row.colour);
        EXPECT_FALSE(game->switchingScene);
    }
    // Exactly 0 where the bounce formula meets its end (f = 3).
    updateAt(quill, 4.0, 2.0);
    EXPECT_EQ(pivot->translationVector, glm::vec3(0.f, 10.f, 0.f));

    quill->timer = 8.f;
    step.deltaTime = 0.001;
    quill->update(&step);
    EXPECT_TRUE(game->switchingScene);
    EXPECT_EQ(game->newSceneKey, "first");
}

TEST_F(SplashTest, EnterReleasedSkipsPressedDoesNotAndArrowsMoveTheCamera) {
    makeGame();
    Keyboard* keyboard = Keyboard::getInstance();
    for (LogoSplashScene* scene : {static_cast<LogoSplashScene*>(splash), static_cast<LogoSplashScene*>(quill)}) {
        SCOPED_TRACE(scene == splash ? "engine logo" : "maker logo");
        game->switchingScene = false;
        scene->update(&step);  // the camera's rotated vectors
        keyboard->justDown = {{GLFW_KEY_ENTER, GLFW_KEY_ENTER}};
        keyboard->keysDown = keyboard->justDown;
        scene->update(&step);
        EXPECT_FALSE(game->switchingScene);
        keyboard->justDown.clear();
        keyboard->keysDown.clear();
        keyboard->justUp = {{GLFW_KEY_ENTER, GLFW_KEY_ENTER}};
        scene->update(&step);
        EXPECT_TRUE(game->switchingScene);
        EXPECT_EQ(game->newSceneKey, scene == splash ? std::string(QUILLBROOK_SPLASH_KEY) : "first");
        keyboard->justUp.clear();

        // Held arrows move the camera's holder by the camera's own vectors, per update.
        struct Row {
            std::vector<int> keys;
            float forward, right;
        } rows[] = {
            {{GLFW_KEY_UP}, 1.f, 0.f},    {{GLFW_KEY_DOWN}, -1.f, 0.f},           {{GLFW_KEY_LEFT}, 0.f, -1.f},
            {{GLFW_KEY_RIGHT}, 0.f, 1.f}, {{GLFW_KEY_UP, GLFW_KEY_DOWN}, 0.f, 0.f},
        };
        Transform* holder = scene->activeCamera->firstParent();
        for (const Row& row : rows) {
            keyboard->keysDown.clear();
            for (int key : row.keys) keyboard->keysDown[key] = key;
            const glm::vec3 before = holder->translationVector;
            const glm::vec3 expected = before + scene->activeCamera->forwardVectorRotated * row.forward +
                                       scene->activeCamera->rightVectorRotated * row.right;
            scene->update(&step);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(holder->translationVector[i], expected[i], 1e-5f) << i;
        }
        keyboard->keysDown.clear();
    }

    // A free-look camera moves by its own speed.
    auto* freeLook = new MousePerspectiveCamera();
    freeLook->followMouse = false;
    freeLook->speed = 0.25f;
    splash->childTransform->addChild(freeLook, true);
    splash->activeCamera = freeLook;
    splash->update(&step);
    keyboard->keysDown = {{GLFW_KEY_RIGHT, GLFW_KEY_RIGHT}};
    const glm::vec3 expected = freeLook->firstParent()->translationVector + freeLook->rightVectorRotated * 0.25f;
    splash->update(&step);
    keyboard->keysDown.clear();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(freeLook->firstParent()->translationVector[i], expected[i], 1e-6f);
}

TEST_F(SplashTest, GameRunsEngineLogoThenMakerLogoThenItsFirstScene) {
    makeGame();
    EXPECT_EQ(game->currentSceneKey, ORVANE2_SPLASH_KEY);
    EXPECT_EQ(splash->nextSceneKey, QUILLBROOK_SPLASH_KEY);
    EXPECT_EQ(quill->nextSceneKey, "first");
    // The cursor images' and the logos' textures, which stay registered until the end.
    std::vector<std::pair<Texture*, GLuint>> kept;
    for (MeshEntity* entity : {static_cast<MeshEntity*>(splash->mouseIndicator), splash->logo,
                               static_cast<MeshEntity*>(quill->mouseIndicator), quill->letters}) {
        Texture* texture = entity->mesh->textures.front();
        kept.emplace_back(texture, texture->textureId);
    }

    velk::test::runFrame(*game);
    EXPECT_EQ(game->currentScene, splash);
    splash->timer = 10.5f;  // the next frame passes the end
    velk::test::runFrame(*game);
    EXPECT_EQ(game->currentSceneKey, QUILLBROOK_SPLASH_KEY);
    EXPECT_EQ(game->currentScene, quill);
    EXPECT_EQ(game->scenes.count(ORVANE2_SPLASH_KEY), 0u);

    // Enter pressed in one frame and released in the next: the release hands over.
    Keyboard* keyboard = Keyboard::getInstance();
    FakeTime::onPoll = [keyboard] { keyboard->keyDownListener(GLFW_KEY_ENTER); };
    velk::test::runFrame(*game);
    EXPECT_EQ(game->currentScene, quill);
    FakeTime::onPoll = [keyboard] { keyboard->keyUpListener(GLFW_KEY_ENTER); };
    velk::test::runFrame(*game);
    FakeTime::onPoll = nullptr;
    EXPECT_EQ(game->currentSceneKey, "first");
    EXPECT_EQ(game->scenes.size(), 1u);

    frameLog.clear();
    velk::test::runFrame(*game);
    EXPECT_NE(std::find(frameLog.begin(), frameLog.end(), "first update"), frameLog.end());

    // Both scenes are gone; their textures are not.
    for (const auto& [texture, name] : kept) {
        EXPECT_NE(std::find(ResourceManager::resources.begin(), ResourceManager::resources.end(), texture),
                  ResourceManager::resources.end());
        EXPECT_TRUE(glIsTexture(name));
    }
}

TEST_F(SplashTest, PixelsBlackAtTheStartLogosMidSceneCursorAtTheMouse) {
    makeGame();
    const int mx = 20, my = 100;
    Mouse::getInstance()->x = mx;
    Mouse::getInstance()->y = my;

    // At the start the fade is at most 0: everything but the cursor is black.
    updateAt(splash, 0.01, 1.0);
    std::vector<unsigned char> pixels = drawAndRead();
    EXPECT_EQ(litPixels(pixels, mx, my), 0);
    // The cursor image hangs right of and below the mouse point: white inside, black rim.
    EXPECT_EQ(at(pixels, mx + 3, my - 11), Rgba({255, 255, 255, 255}));
    EXPECT_EQ(at(pixels, mx, my - 1), Rgba({0, 0, 0, 255}));

    // At 6.5 s the frame rests (a whole-number shift) and the logo is bright.
    updateAt(splash, 6.5, 1.0);
    pixels = drawAndRead();
    EXPECT_GT(litPixels(pixels, mx, my), W * H / 20);

    // The maker logo: black while the clock is at most 1, coloured at rest; the heart
    // is red where its middle lands. Its own cursor image follows the mouse too.
    game->currentScene = quill;
    Mouse::getInstance()->x = mx + 40;
    updateAt(quill, 1.0, 2.0);
    pixels = drawAndRead();
    EXPECT_EQ(litPixels(pixels, mx + 40, my), 0);
    EXPECT_EQ(at(pixels, mx + 40 + 3, my - 11), Rgba({255, 255, 255, 255}));
    EXPECT_EQ(at(pixels, mx + 40, my - 1), Rgba({0, 0, 0, 255}));
    Mouse::getInstance()->x = mx;
    updateAt(quill, 4.0, 2.0);
    pixels = drawAndRead();
    EXPECT_GT(litPixels(pixels, mx, my), W * H / 20);
    glm::vec3 middle(0.f);
    for (const Vertex& v : quill->heart->mesh->vertices) middle += glm::vec3(v.x, v.y, v.z);
    middle /= static_cast<float>(quill->heart->mesh->vertices.size());
    const glm::vec3 screen = quill->activeCamera->worldToScreen(
        glm::vec3(quill->heart->meshTransform->getCumulativeModelMatrix() * glm::vec4(middle, 1.f)), W, H);
    const Rgba heart = at(pixels, static_cast<int>(screen.x), static_cast<int>(screen.y));
    EXPECT_GT(heart[0], 100);
    EXPECT_GT(heart[0], 2 * heart[1]);
    EXPECT_GT(heart[0], 2 * heart[2]);
    game->currentScene = splash;

    // The base's depth pass draws the graph alone: not the splash's whole frame (which
    // would cover the window).
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(128.f / 255.f, 128.f / 255.f, 128.f / 255.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    MatrixStack stack;
    RenderOptions options;
    splash->renderDepth(&stack, &options);
    std::vector<unsigned char> window(static_cast<size_t>(W) * H * 4);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    EXPECT_EQ(at(window, W / 2, H / 2), Rgba({128, 128, 128, 255}));
    int w = 0, h = 0;
    std::unique_ptr<unsigned char[]> depth(splash->depthFrameBuffer->getPixelData(&w, &h));
    EXPECT_GT(std::count_if(depth.get(), depth.get() + w * h * 4, [](unsigned char c) { return c > 0 && c < 255; }),
              0);
    velk::test::GLTest::expectNoGLError("drawing the splash scenes");
}

TEST_F(SplashTest, LogoModelsSitInsideTheirCamerasViews) {
    makeGame();
    updateAt(splash, 6.5, 1.0);
    updateAt(quill, 4.0, 2.0);  // at rest
    // The test window (4:3) and the virtual display's full screen (5:4, narrower).
    const auto original = PerspectiveCamera::windowSizeReader;
    for (bool fullScreen : {false, true}) {
        if (fullScreen) {
            PerspectiveCamera::windowSizeReader = [](unsigned& width, unsigned& height) {
                width = 1280;
                height = 1024;
            };
        }
        for (auto [scene, logo] : {std::pair<LogoSplashScene*, MeshEntity*>{splash, splash->logo},
                                   {quill, quill->letters}, {quill, quill->heart}}) {
            const glm::mat4 clipFromModel = scene->activeCamera->getProjectionMatrix() *
                                            scene->activeCamera->getViewMatrix() *
                                            logo->meshTransform->getCumulativeModelMatrix();
            float reach = 0.f;
            for (const Vertex& v : logo->mesh->vertices) {
                const glm::vec4 clip = clipFromModel * glm::vec4(v.x, v.y, v.z, 1.f);
                ASSERT_GT(clip.w, 0.f);
                reach = std::max({reach, std::fabs(clip.x / clip.w), std::fabs(clip.y / clip.w)});
            }
            EXPECT_LT(reach, 0.9f) << (fullScreen ? "full screen" : "test window");
            EXPECT_GT(reach, 0.3f);  // and not lost in the middle
        }
    }
    PerspectiveCamera::windowSizeReader = original;
}

// Exposes the logo loader of the scene base.
class LoaderProbe : public SceneSplash {
public:
    using SceneSplash::SceneSplash;
    using LogoSplashScene::loadLogoMesh;
};

// The vertex-array names in use (bound at least once and not deleted).
std::set<GLuint> liveVertexArrays() {
    std::set<GLuint> names;
    for (GLuint name = 1; name < 4096; ++name) {
        if (glIsVertexArray(name)) names.insert(name);
    }
    return names;
}

TEST_F(SplashTest, LogoFilesKeepTheirFirstMeshOnlyAndAFileWithoutOneStops) {
    velk::test::TempDir dir;
    velk::test::writeWholeFile(dir.file("three.obj"),
                               "o first\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"
                               "o second\nv 0 0 1\nv 1 0 1\nv 0 1 1\nv 1 1 1\nf 4 5 6\nf 5 7 6\n"
                               "o third\nf 1 5 7\n");
    velk::test::writeWholeFile(dir.file("empty.obj"), "# no faces\nv 0 0 0\n");
    LoaderProbe probe(nullptr);
    auto* texture = new Texture("assets/engine basics/cursor.png", true, true, false);
    texture->load();

    const std::set<GLuint> before = liveVertexArrays();
    MeshEntity* logo = probe.loadLogoMesh(dir.file("three.obj"), texture);
    std::vector<GLuint> added;
    for (GLuint name : liveVertexArrays()) {
        if (before.count(name) == 0) added.push_back(name);
    }
    EXPECT_EQ(added, std::vector<GLuint>({logo->mesh->vaoId}));  // the other two are gone
    EXPECT_EQ(logo->mesh->vertices.size(), 3u);
    EXPECT_EQ(logo->mesh->textures, std::vector<Texture*>({texture}));
    EXPECT_EQ(logo->shader, static_cast<Shader*>(probe.logoShader));
    delete logo;  // the texture goes with the mesh's count

    FatalCatcher catcher;
    const std::string path = dir.file("empty.obj");
    try {
        probe.loadLogoMesh(path, nullptr);
        FAIL() << "a logo file without a mesh was accepted";
    } catch (const FatalError& e) {
        EXPECT_EQ(std::string(e.what()), "Logo model \"" + path + "\" holds no mesh");
    }
}

TEST_F(SplashTest, FirstSceneUnderASplashKeyIsAFatalStopNamingTheKey) {
    FatalCatcher catcher;
    for (const char* key : {ORVANE2_SPLASH_KEY, QUILLBROOK_SPLASH_KEY}) {
        try {
            Game clash({key, nullptr}, true);
            FAIL() << "the splash scenes were inserted beside a first scene under " << key;
        } catch (const FatalError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Scene key \"") + key + "\" is already registered");
        }
    }
}

}  // namespace
