// The main loop under a fake clock on the test window: the fixed step, what one frame
// does and in which order, the input sets, closing, and deferred scene switches.
#include "engine/core/Keyboard.h"
#include "engine/core/Mouse.h"
#include "engine/core/RenderOptions.h"
#include "engine/core/Step.h"
#include "engine/core/Velk.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using velk::test::FakeTime;
using velk::test::frameLog;
using velk::test::GameGLTest;
using velk::test::ProbeGame;
using velk::test::ProbeScene;
using velk::test::runFrame;

namespace {

using Log = std::vector<std::string>;
const Log FRAME = {"poll", "update", "draw", "swap"};

// Calls the loop once; returns whether it performed a frame.
bool call(Game& game) {
    const size_t before = frameLog.size();
    game.performGameLoop();
    return frameLog.size() != before;
}

TEST_F(GameGLTest, FixedStepTable) {
    ProbeGame game({"none", nullptr}, false);
    const double target = 1.0 / 60.0;

    // The first call performs a frame at once (no step taken yet: the target is 0), and
    // a frame is exactly one poll, update, draw and swap, in that order.
    FakeTime::set(0.0);
    frameLog.clear();
    EXPECT_TRUE(call(game));
    EXPECT_EQ(frameLog, FRAME);
    EXPECT_DOUBLE_EQ(velk::step.targetFrameDuration, target);

    // Calls 1 ms apart: a frame every 16th or 17th call, 60 in one second.
    std::vector<int> gaps;
    int sinceFrame = 0;
    frameLog.clear();
    for (int i = 0; i < 1000; ++i) {
        FakeTime::advance(0.001);
        ++sinceFrame;
        if (call(game)) {
            gaps.push_back(sinceFrame);
            sinceFrame = 0;
        }
    }
    EXPECT_EQ(gaps.size(), 60u);
    EXPECT_EQ(gaps.front(), 17);
    for (int gap : gaps) EXPECT_TRUE(gap == 16 || gap == 17) << gap;
    EXPECT_EQ(frameLog.size(), gaps.size() * FRAME.size()) << "one poll, update, draw and swap per frame";

    // A 0.5 s stall: the first frame reports one target (cut), the catch-up frames on
    // the calls right after it report their real, short deltas, until the time is used.
    FakeTime::advance(0.5);
    ASSERT_TRUE(call(game));
    EXPECT_DOUBLE_EQ(velk::step.deltaTime, target);
    EXPECT_EQ(velk::step.deltaTimeCorrection, 1.0);
    int catchUp = 0;
    for (int i = 0; i < 100; ++i) {
        FakeTime::advance(0.0001);
        if (!call(game)) break;
        ++catchUp;
        EXPECT_NEAR(velk::step.deltaTime, 0.0001, 1e-9);
    }
    EXPECT_GE(catchUp, 28);
    EXPECT_LE(catchUp, 30);
    EXPECT_LT(game.accumulator, target);

    // Start-up: the first call of a game measures from clock 0, so a game started at
    // 0.25 s runs its catch-up frames on consecutive calls too.
    velk::step = Step();
    velk::lastTimestamp = 0.0;
    ProbeGame late({"none", nullptr}, false);
    FakeTime::set(0.25);
    int startFrames = 0;
    while (call(late) && startFrames < 100) ++startFrames;
    EXPECT_EQ(startFrames, 16) << "the first frame, then 15 steps of 1/60 s";
}

TEST_F(GameGLTest, OneFrameReadsInputThenEmptiesTheJustSetsAndSeesTheClose) {
    ProbeGame game({"scene", nullptr}, false);
    auto* scene = new ProbeScene(&game, "scene");
    game.scenes["scene"] = scene;
    game.currentScene = scene;
    Keyboard* keyboard = Keyboard::getInstance();
    Mouse* mouse = Mouse::getInstance();

    // The step is taken before the poll; events arrive during the poll, and the update
    // and the draw of the same frame see them.
    bool steppedBeforePoll = false;
    FakeTime::onPoll = [&] {
        steppedBeforePoll = velk::step.time == static_cast<double>(FakeTime::micros) / 1e6;
        keyboard->keyDownListener(GLFW_KEY_A);
        keyboard->keyUpListener(GLFW_KEY_B);
        mouse->mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
        mouse->mouseUpListener(GLFW_MOUSE_BUTTON_RIGHT);
    };
    auto edgesHeld = [&] {
        return keyboard->keyJustDown(GLFW_KEY_A) && keyboard->keyJustUp(GLFW_KEY_B) && mouse->leftJustPressed() &&
               mouse->justReleased.count(GLFW_MOUSE_BUTTON_RIGHT) == 1;
    };
    bool seen = false;
    scene->onUpdate = [&](ProbeScene&) { seen = edgesHeld(); };
    bool drawSeen = false;
    scene->onRender = [&](ProbeScene&, RenderOptions*) { drawSeen = edgesHeld(); };
    frameLog.clear();
    runFrame(game);
    EXPECT_EQ(frameLog, Log({"poll", "update", "scene update", "draw", "scene render", "swap"}));
    EXPECT_TRUE(steppedBeforePoll);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(drawSeen) << "the sets are emptied after the swap, not before the draw";
    EXPECT_TRUE(keyboard->justDown.empty());
    EXPECT_TRUE(keyboard->justUp.empty());
    EXPECT_TRUE(mouse->justPressed.empty());
    EXPECT_TRUE(mouse->justReleased.empty());
    EXPECT_TRUE(keyboard->keyDown(GLFW_KEY_A)) << "held keys stay held";
    EXPECT_EQ(mouse->buttonsDown.count(GLFW_MOUSE_BUTTON_LEFT), 1u);
    FakeTime::onPoll = nullptr;

    // The draw sets the viewport to the window and hands the flag to the render pass.
    game.cheatCodeActive = true;
    bool flagSeen = false;
    scene->onRender = [&](ProbeScene&, RenderOptions* options) {
        auto* vox = dynamic_cast<VoxRenderOptions*>(options);
        flagSeen = vox != nullptr && vox->cheatCodeActive && vox->blurredDepthTexture == 0;
    };
    runFrame(game);
    EXPECT_TRUE(flagSeen);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 64);
    EXPECT_EQ(game.viewportWidth, 64);

    // Viewport values are truncated toward zero; a value that is not a number gives 0.
    game.setViewport(1.9f, -1.9f, std::nanf(""), 1e20f);
    EXPECT_EQ(game.viewportX, 1);
    EXPECT_EQ(game.viewportY, -1);
    EXPECT_EQ(game.viewportWidth, 0);
    EXPECT_EQ(game.viewportHeight, std::numeric_limits<int>::max());

    // A close asked during a frame: that frame ends, its switch included, then the
    // game stops running.
    game.addScene("next", new ProbeScene(&game, "next"));
    scene->onUpdate = [&](ProbeScene&) {
        glfwSetWindowShouldClose(velk::window, GLFW_TRUE);
        game.switchScene(false, "next");
    };
    EXPECT_TRUE(game.isRunning);
    runFrame(game);
    EXPECT_FALSE(game.isRunning);
    EXPECT_EQ(game.currentSceneKey, "next");
    expectNoGLError("frames");
}

struct SwitchCase {
    const char* name;
    std::vector<std::pair<bool, std::string>> requests;  // made in the first update of "a"
    std::string next;                                    // scene of the following frame
    bool deleted;                                        // "a" deleted at the end of the frame
};

TEST_F(GameGLTest, DeferredSwitchTable) {
    const SwitchCase cases[] = {
        {"keep", {{false, "b"}}, "b", false},
        {"delete", {{true, "b"}}, "b", true},
        {"unknown after valid cancels", {{false, "b"}, {false, "nope"}}, "a", false},
        {"later valid replaces", {{false, "b"}, {false, "c"}}, "c", false},
        {"deleting the scene it goes to: warned and cancelled", {{true, "a"}}, "a", false},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* a = new ProbeScene(nullptr, "a");
        {
            ProbeGame game({"a", a}, false);
            a->game = &game;
            game.addScene("b", new ProbeScene(&game, "b"));
            game.addScene("c", new ProbeScene(&game, "c"));
            bool asked = false;
            a->onUpdate = [&](ProbeScene&) {
                if (asked) return;
                asked = true;
                for (const auto& request : c.requests) game.switchScene(request.first, request.second);
            };
            frameLog.clear();
            runFrame(game);
            // The switching frame still updates and draws the old scene.
            Log expected = {"poll", "update", "a update", "draw", "a render", "swap"};
            if (c.deleted) expected.push_back("a deleted");
            EXPECT_EQ(frameLog, expected);
            EXPECT_EQ(game.currentSceneKey, c.next);
            EXPECT_EQ(game.scenes.count("a"), c.deleted ? 0u : 1u);
            EXPECT_EQ(game.scenes.count("nope"), 0u);
            ASSERT_NE(game.currentScene, nullptr);
            EXPECT_EQ(game.currentScene, game.scenes.at(c.next));
            EXPECT_FALSE(game.switchingScene);
            EXPECT_EQ(game.newSceneKey, "");

            // From the next frame on the new scene is updated and drawn.
            frameLog.clear();
            runFrame(game);
            EXPECT_EQ(frameLog, Log({"poll", "update", c.next + " update", "draw", c.next + " render", "swap"}));
            frameLog.clear();
        }
        // The game deletes the scenes it still has, in key order.
        Log expected;
        for (const char* name : {"a", "b", "c"}) {
            if (!(c.deleted && std::string(name) == "a")) expected.push_back(std::string(name) + " deleted");
        }
        EXPECT_EQ(frameLog, expected);
    }
    expectNoGLError("switches");
}

// A game that builds its first scene in its base's initialiser, handing it itself; the
// scene only stores the pointer (the sanitizer build checks that nothing more happens).
class EarlyGame : public Game {
public:
    EarlyGame() : Game({"first", new ProbeScene(this, "first")}, false) {}
};

TEST_F(GameGLTest, AGameCanBuildItsFirstSceneBeforeItsBaseExists) {
    EarlyGame game;
    ASSERT_NE(game.currentScene, nullptr);
    EXPECT_EQ(game.currentScene->game, &game);
    EXPECT_EQ(game.currentSceneKey, "first");
    Keyboard::getInstance()->keyDownListener(GLFW_KEY_F12);
    game.currentScene->update(&velk::step);
    EXPECT_TRUE(game.screenshotRequested) << "the scene reaches its game";
    game.screenshotRequested = false;
    runFrame(game);
    EXPECT_EQ(frameLog.back(), "swap");
}

}  // namespace
