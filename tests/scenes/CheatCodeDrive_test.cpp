// The ten-key sequence typed with xdotool into the engine's real window, one key per
// frame of the main loop, on a display of the test's own (the window needs the focus).
#include "engine/core/RenderOptions.h"
#include "engine/core/Velk.h"
#include "SceneTestSupport.h"
#include "support/PrivateDisplay.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Last: Xlib defines macros (None, Bool, Status) that break other headers.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

using velk::test::FakeTime;
using velk::test::LoopSeams;
using velk::test::ProbeScene;
using velk::test::runFrame;
using velk::test::ScopedChdir;
using velk::test::TempDir;
using velk::test::writeWholeFile;

namespace {

TEST(CheatCodeDrive, TheTenKeysTypedOnePerFrameToggleTheFlag) {
    velk::test::ScopedEngineState engineState;
    velk::test::PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    TempDir run;
    ScopedChdir inRun(run.path());
    std::filesystem::create_directory("data");
    writeWholeFile("data/config.json", R"({"resolution": {"x": 320, "y": 240}})");
    velk::initialize("Tamboro");
    {
        LoopSeams seams(true);
        // Everything xdotool caused has reached the client before the frame's poll.
        FakeTime::onPoll = [] { XSync(glfwGetX11Display(), False); };
        auto* scene = new ProbeScene(nullptr, "scene");
        Game game({"scene", scene}, false);
        scene->game = &game;
        bool drawnWithFlag = false;
        scene->onRender = [&](ProbeScene&, RenderOptions* options) {
            drawnWithFlag = dynamic_cast<VoxRenderOptions&>(*options).cheatCodeActive;
        };
        for (int i = 0; i < 3; ++i) runFrame(game);  // the events of the window's opening

        const char* keys[] = {"Up", "Up", "Down", "Down", "Left", "Right", "Left", "Right", "b", "a"};
        for (int i = 0; i < 10; ++i) {
            ASSERT_EQ(std::system((std::string("xdotool key ") + keys[i]).c_str()), 0);
            runFrame(game);
            if (i < 9) {
                EXPECT_EQ(game.cheatCodeState, i + 1) << keys[i];
                EXPECT_FALSE(game.cheatCodeActive);
            }
        }
        EXPECT_TRUE(game.cheatCodeActive);
        EXPECT_TRUE(game.cheatCodeJustToggled);
        EXPECT_TRUE(drawnWithFlag) << "the completing frame's draw sees the new flag";
        EXPECT_EQ(game.cheatCodeState, 0);
        runFrame(game);
        EXPECT_FALSE(game.cheatCodeJustToggled);
        EXPECT_TRUE(game.cheatCodeActive);
    }
    velk::destruct();
}

}  // namespace
