// The drum-machine screen inside its game, frame by frame under a fake clock on the test
// window: the key sets are filled in each frame's event poll as the window's callbacks
// would, and standard output is captured. The content is the staged run-time folder's;
// sound goes to the test environment's silent device.
#include "engine/audio/NodeOpenAL.h"
#include "engine/core/Keyboard.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Velk.h"
#include "engine/graphics/StandardFrameBuffer.h"
#include "engine/ui/SliderControlled.h"
#include "engine/ui/SliderController.h"
#include "engine/ui/TextLabel.h"
#include "game/Bootstrap.h"
#include "game/MY_Game.h"
#include "game/MY_Scene.h"
#include "game/music/AutoDrums.h"

#include "e2e/DrumRecording.h"
#include "scenes/SceneTestSupport.h"
#include "support/TestSupport.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace {

using velk::test::FakeTime;
using velk::test::loadOutput;
using velk::test::runFrame;

class ScreenTest : public velk::test::GameGLTest {
protected:
    void SetUp() override {
        start(800, 600);
        if (HasFatalFailure()) return;
        ASSERT_EQ(FT_Init_FreeType(&velk::freetypeLibrary), 0);
        inRuntime = std::make_unique<velk::test::ScopedChdir>(VELK_RUNTIME_DIR);
        bootstrapScenario();
        ResourceManager::load();
        testing::internal::CaptureStdout();
        game = new MY_Game();
        started = testing::internal::GetCapturedStdout();
        scene = dynamic_cast<MY_Scene*>(game->scenes.at("test"));
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override {
        delete game;
        ResourceManager::destruct();
        NodeOpenAL::destroyOpenAL();  // the game's sound device, closed as the engine's shutdown does
        if (velk::freetypeLibrary != nullptr) FT_Done_FreeType(velk::freetypeLibrary);
        velk::freetypeLibrary = nullptr;
        inRuntime.reset();
        GameGLTest::TearDown();
        std::srand(1);  // the screen seeds the C generator: back to where a process starts
    }

    // One frame whose event poll brings these key edges; returns what it printed.
    std::string frame(const std::vector<int>& pressed, const std::vector<int>& released,
                      const std::vector<int>& held = {}) {
        FakeTime::onPoll = [&] {
            Keyboard* keyboard = Keyboard::getInstance();
            for (int key : pressed) keyboard->keyDownListener(key);
            for (int key : released) keyboard->keyUpListener(key);
            for (int key : held) keyboard->keysDown[key] = key;
        };
        testing::internal::CaptureStdout();
        runFrame(*game);
        FakeTime::onPoll = nullptr;
        return testing::internal::GetCapturedStdout();
    }
    std::wstring seedText() const { return scene->seedLabel->renderedText; }

    std::unique_ptr<velk::test::ScopedChdir> inRuntime;
    MY_Game* game = nullptr;
    MY_Scene* scene = nullptr;
    std::string started;
};

TEST_F(ScreenTest, KeyTable) {
    // A game builds its first scene before its own Game part: the screen builds and loads
    // without calling its game.
    {
        const std::string firstLoad = loadOutput(0, 120.f);
        testing::internal::CaptureStdout();
        MY_Scene alone(nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), firstLoad);
        EXPECT_EQ(alone.seedLabel->renderedText, L"0");
    }

    // The screen is the game's first scene, and the first bar is printed before any frame.
    EXPECT_EQ(game->currentSceneKey, "test");
    EXPECT_EQ(game->currentScene, scene);
    EXPECT_FALSE(game->showSplashScenes);
    EXPECT_EQ(seedText(), L"0");
    EXPECT_EQ(started, loadOutput(0, 120.f));

    const int SPACE = GLFW_KEY_SPACE;
    const int BACKSPACE = GLFW_KEY_BACKSPACE;
    const struct {
        const char* name;
        std::vector<int> pressed, released, held;
        std::wstring text;   // the seed text after the frame
        std::string output;  // printed in the frame
    } table[] = {
        // Digits count on release: a press alone does nothing.
        {"5 pressed", {GLFW_KEY_5}, {}, {}, L"0", ""},
        {"5 released", {}, {GLFW_KEY_5}, {}, L"05", ""},
        {"Space loads \"05\" as seed 5", {SPACE}, {}, {}, L"05", loadOutput(5, 120.f)},
        {"Backspace on \"05\"", {BACKSPACE}, {}, {}, L"0", ""},
        {"Backspace on \"0\"", {BACKSPACE}, {}, {}, L"0", ""},
        {"keypad 5, A and Enter", {GLFW_KEY_KP_5, GLFW_KEY_A, GLFW_KEY_ENTER}, {GLFW_KEY_KP_5, GLFW_KEY_A, GLFW_KEY_ENTER},
         {}, L"0", ""},
        // Released in one frame, digits are taken in key order.
        {"2 and 1 released together", {}, {GLFW_KEY_2, GLFW_KEY_1}, {}, L"012", ""},
        {"up to ten characters", {}, {GLFW_KEY_3, GLFW_KEY_4, GLFW_KEY_5, GLFW_KEY_6, GLFW_KEY_7, GLFW_KEY_8}, {},
         L"012345678", ""},
        // 0 comes before 9 in key order: it is the tenth, 9 would be an eleventh.
        {"the tenth, not an eleventh", {}, {GLFW_KEY_9, GLFW_KEY_0}, {}, L"0123456780", ""},
        {"Space with the whole text", {SPACE}, {}, {}, L"0123456780", loadOutput(123456780, 120.f)},
        // Backspace and a digit in one frame: Backspace first.
        {"Backspace then 4", {BACKSPACE}, {GLFW_KEY_4}, {}, L"0123456784", ""},
        // Space while 7 is still held loads the text without it.
        {"Space with 7 held", {SPACE, GLFW_KEY_7}, {}, {GLFW_KEY_7}, L"0123456784", loadOutput(123456784, 120.f)},
        {"7 released: the text is full", {}, {GLFW_KEY_7}, {}, L"0123456784", ""},
        // In one frame Space comes first: it loads the text as it was before the frame.
        {"Space and Backspace", {SPACE, BACKSPACE}, {}, {}, L"012345678", loadOutput(123456784, 120.f)},
        {"Space and 5 released", {SPACE}, {GLFW_KEY_5}, {}, L"0123456785", loadOutput(12345678, 120.f)},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(frame(row.pressed, row.released, row.held), row.output);
        EXPECT_EQ(seedText(), row.text);
    }
}

TEST_F(ScreenTest, SeedsNeverExceedTheirRange) {
    // "Random Seed" writes the standard generator's next value (seeded with 250) and loads it.
    for (unsigned expected : {1220476522u, 517681369u}) {
        const std::string lines = loadOutput(expected, 120.f);
        testing::internal::CaptureStdout();
        scene->randomSeedClicked();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), lines);
        EXPECT_EQ(seedText(), std::to_wstring(expected));
    }

    // 5176813690 to 5176813699 all exceed 4294967295: every digit is refused.
    for (int key = GLFW_KEY_0; key <= GLFW_KEY_9; ++key) {
        EXPECT_EQ(frame({}, {key}), "");
        EXPECT_EQ(seedText(), L"517681369");
    }
    // From "42949672" the largest seed can be typed, and not one more.
    scene->seedLabel->setText(L"42949672");
    frame({}, {GLFW_KEY_9});
    EXPECT_EQ(frame({}, {GLFW_KEY_6}), "");
    EXPECT_EQ(seedText(), L"429496729") << "4294967296 is refused";
    frame({}, {GLFW_KEY_5});
    EXPECT_EQ(seedText(), L"4294967295");
    const std::string largest = loadOutput(4294967295u, 120.f);
    EXPECT_EQ(frame({GLFW_KEY_SPACE}, {}), largest);

    // A text that is no seed (only a caller can make one) keeps the bar and prints nothing.
    for (const wchar_t* text : {L"4294967296", L"12a", L""}) {
        scene->seedLabel->setText(text);
        testing::internal::CaptureStdout();
        scene->loadSeed();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
}

TEST_F(ScreenTest, TempoEscapeAndResize) {
    // The tempo slider reaches the music at the next load: same pictures, longer bar.
    scene->bpmSlider->setValue(90.f);
    frame({}, {});
    EXPECT_EQ(scene->bpm, 90.f);
    const std::string expected = loadOutput(0, 90.f);
    const std::string printed = frame({GLFW_KEY_SPACE}, {});
    EXPECT_EQ(printed, expected);
    EXPECT_NE(printed.find("Beat: 90bpm, 4/4\n"), std::string::npos);
    EXPECT_EQ(printed.substr(printed.size() - 10), "1\n2.66667\n");
    EXPECT_FLOAT_EQ(scene->timeSlider->valueMin, 0.f);
    EXPECT_FLOAT_EQ(scene->timeSlider->valueMax, 240.f / 90.f);
    // The time slider follows the bar.
    for (int i = 0; i < 30; ++i) frame({}, {});
    EXPECT_GT(scene->drums->elapsedTime, 0.4f);
    EXPECT_FLOAT_EQ(scene->timeSlider->value, scene->drums->elapsedTime);

    // A resize reaches the frame buffer at the next render and the interface at the next
    // update: one frame later both have the window's new size.
    glfwSetWindowSize(velk::window, 640, 480);
    for (int i = 0; i < 50; ++i) {
        int w = 0;
        int h = 0;
        glfwGetWindowSize(velk::window, &w, &h);
        if (w == 640 && h == 480) break;
        glfwPollEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    frame({}, {});
    EXPECT_EQ(scene->screenFrameBuffer->width, 640u);
    EXPECT_EQ(scene->screenFrameBuffer->height, 480u);
    EXPECT_FLOAT_EQ(scene->uiLayer.getWidth(), 640.f);
    EXPECT_FLOAT_EQ(scene->uiLayer.getHeight(), 480.f);

    // Escape asks the window to close: the frame is finished, then the loop stops.
    EXPECT_TRUE(game->isRunning);
    velk::test::frameLog.clear();
    frame({GLFW_KEY_ESCAPE}, {});
    EXPECT_FALSE(game->isRunning);
    EXPECT_EQ(velk::test::frameLog, (std::vector<std::string>{"poll", "swap"}));
}

}  // namespace
