// F12 screenshots through the real loop on an 800 x 600 test window: the file holds the
// frame just drawn (read before the swap), bottom row first, as 32-bit TGA; a held key
// takes one, a second press in the same second a second file; what cannot be read or
// written is the "not saved" error and leaves no file.
#include "engine/core/Keyboard.h"
#include "engine/core/Log.h"
#include "engine/core/RenderOptions.h"
#include "SceneTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

using velk::test::FakeTime;
using velk::test::FatalCatcher;
using velk::test::FatalError;
using velk::test::GameGLTest;
using velk::test::ProbeScene;
using velk::test::readWholeFile;
using velk::test::runFrame;
using velk::test::ScopedChdir;
using velk::test::ScopedTimeZone;
using velk::test::TempDir;
using velk::test::writeWholeFile;

namespace {

constexpr int W = 800;
constexpr int H = 600;
constexpr std::int64_t T = 1714700000;  // 2024-05-03 01:33:20 UTC

using Rgba = std::array<unsigned char, 4>;

// Frame n draws its lower half in one colour and its upper half in another, both
// depending on n, so a file shows which frame it was read from.
Rgba lowerColour(int frame) { return {static_cast<unsigned char>(10 * frame), 102, 153, 255}; }
Rgba upperColour(int frame) { return {255, static_cast<unsigned char>(200 - 10 * frame), 0, 255}; }

void clearRect(int x, int y, int w, int h, const Rgba& c) {
    glScissor(x, y, w, h);
    glClearColor(c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, c[3] / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The expected file: header, then rows from the bottom, each pixel blue, green, red, alpha.
std::string tga(int width, int height, const std::vector<Rgba>& rowColours) {
    std::string file(18, '\0');
    file[2] = 2;
    file[12] = static_cast<char>(width & 0xff);
    file[13] = static_cast<char>(width >> 8);
    file[14] = static_cast<char>(height & 0xff);
    file[15] = static_cast<char>(height >> 8);
    file[16] = 32;
    file[17] = 8;
    for (const Rgba& c : rowColours) {
        for (int x = 0; x < width; ++x) {
            file += static_cast<char>(c[2]);
            file += static_cast<char>(c[1]);
            file += static_cast<char>(c[0]);
            file += static_cast<char>(c[3]);
        }
    }
    return file;
}

std::vector<Rgba> rows(int lower, const Rgba& lowerC, int upper, const Rgba& upperC) {
    std::vector<Rgba> out(lower, lowerC);
    out.insert(out.end(), upper, upperC);
    return out;
}

std::vector<std::string> screenshots() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("data/screenshots")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ScreenshotTest : public GameGLTest {
protected:
    void SetUp() override {
        start(W, H);
        inRun = new ScopedChdir(run.path());
        std::filesystem::create_directories("data/screenshots");
        FakeTime::calendar = T;
        scene = new ProbeScene(nullptr, "split");
        game = new Game({"split", scene}, false);
        scene->game = game;
        // After a swap the back buffer's contents are undefined; here they would still
        // be the frame's, so the swap scribbles over them to show a late read.
        FakeTime::onSwap = [] {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDisable(GL_SCISSOR_TEST);
            glClearColor(1.f, 0.f, 1.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
        };
        scene->onRender = [this](ProbeScene&, RenderOptions*) {
            ++frame;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glEnable(GL_SCISSOR_TEST);
            clearRect(0, 0, W, H / 2, lowerColour(frame));
            clearRect(0, H / 2, W, H - H / 2, upperColour(frame));
            glScissor(game->viewportX, game->viewportY, game->viewportWidth, game->viewportHeight);
        };
    }
    void TearDown() override {
        delete game;
        Log::throwOnError = false;
        delete inRun;
        GameGLTest::TearDown();
    }
    // One frame with F12 pressed, held, released or untouched during its poll.
    void frameWithF12(const char* action) {
        const std::string a = action;
        FakeTime::onPoll = [a] {
            if (a == "press") Keyboard::getInstance()->keyDownListener(GLFW_KEY_F12);
            if (a == "release") Keyboard::getInstance()->keyUpListener(GLFW_KEY_F12);
        };
        runFrame(*game);
        FakeTime::onPoll = nullptr;
    }
    // A frame with F12 pressed that must end in the "not saved" error; returns its path.
    std::string failedShot() {
        FatalCatcher catcher;
        Log::throwOnError = true;
        std::string text;
        try {
            frameWithF12("press");
        } catch (const FatalError& e) {
            text = e.what();
        }
        frameWithF12("release");
        Log::throwOnError = false;
        return text;
    }

    ScopedTimeZone zone{"UTC0"};
    TempDir run;
    ScopedChdir* inRun = nullptr;
    ProbeScene* scene = nullptr;
    Game* game = nullptr;
    int frame = 0;
};

const std::string BASE = "2024-5-3_1714700000";

TEST_F(ScreenshotTest, F12SavesTheFrameJustDrawnOncePerPressWithoutReplacingAFile) {
    frameWithF12("");
    frameWithF12("press");  // frame 2
    ASSERT_EQ(screenshots(), std::vector<std::string>({BASE + ".tga"}));
    const std::string first = readWholeFile("data/screenshots/" + BASE + ".tga");
    EXPECT_EQ(first.size(), 18u + W * H * 4);
    EXPECT_TRUE(first == tga(W, H, rows(H / 2, lowerColour(2), H / 2, upperColour(2))))
        << "not the frame drawn while F12 went down, bottom row first";

    frameWithF12("");  // held
    frameWithF12("");
    EXPECT_EQ(screenshots().size(), 1u) << "a held key takes one screenshot";

    frameWithF12("release");
    frameWithF12("press");  // frame 6, the same second
    ASSERT_EQ(screenshots(), std::vector<std::string>({BASE + ".tga", BASE + "_2.tga"}));
    EXPECT_EQ(readWholeFile("data/screenshots/" + BASE + ".tga"), first) << "the first file was replaced";
    EXPECT_TRUE(readWholeFile("data/screenshots/" + BASE + "_2.tga") ==
                tga(W, H, rows(H / 2, lowerColour(6), H / 2, upperColour(6))));

    // A name taken by some other file is skipped, the file left as it was.
    writeWholeFile("data/screenshots/" + BASE + "_3.tga", "keep");
    frameWithF12("release");
    frameWithF12("press");
    EXPECT_EQ(readWholeFile("data/screenshots/" + BASE + "_3.tga"), "keep");
    EXPECT_EQ(screenshots().back(), BASE + "_4.tga");
    EXPECT_EQ(std::filesystem::file_size("data/screenshots/" + BASE + "_4.tga"), 18u + W * H * 4);

    // Two requests in one frame make one file.
    game->takeScreenshot();
    frameWithF12("press");
    EXPECT_EQ(screenshots().size(), 5u);
    expectNoGLError("screenshots");
}

TEST_F(ScreenshotTest, TheViewportIsReadClippedAndWhatCannotBeSavedIsReported) {
    game->autoViewport = false;

    // A band of the window: the viewport's own rectangle, from its lower left corner.
    game->setViewport(0, 250, W, 100);
    frameWithF12("press");  // frame 1
    frameWithF12("release");
    EXPECT_TRUE(readWholeFile("data/screenshots/" + BASE + ".tga") ==
                tga(W, 100, rows(50, lowerColour(1), 50, upperColour(1))));

    // A viewport beyond the window is read as far as the window goes.
    game->setViewport(-10, -20, W + 200, H + 100);
    frameWithF12("press");  // frame 3
    frameWithF12("release");
    EXPECT_TRUE(readWholeFile("data/screenshots/" + BASE + "_2.tga") ==
                tga(W, H, rows(H / 2, lowerColour(3), H / 2, upperColour(3))));

    // An empty viewport reads nothing.
    game->setViewport(0, 0, 0, H);
    EXPECT_EQ(failedShot(), "Screenshot \"data/screenshots/" + BASE + ".tga\" not saved");
    game->setViewport(W, 0, 50, 50);
    EXPECT_EQ(failedShot(), "Screenshot \"data/screenshots/" + BASE + ".tga\" not saved");
    EXPECT_EQ(screenshots().size(), 2u);

    // A file that cannot be written in full is removed: the file size limit cuts the
    // write off after the header.
    game->setViewport(0, 0, W, H);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string text = failedShot();
    setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_EQ(text, "Screenshot \"data/screenshots/" + BASE + "_3.tga\" not saved");
    EXPECT_EQ(screenshots().size(), 2u) << "a partial file was left";

    // No folder to write into: missing, or a file in its place (unwritable even for root).
    std::filesystem::remove_all("data/screenshots");
    EXPECT_EQ(failedShot(), "Screenshot \"data/screenshots/" + BASE + ".tga\" not saved");
    EXPECT_FALSE(std::filesystem::exists("data/screenshots"));
    writeWholeFile("data/screenshots", "not a folder");
    EXPECT_EQ(failedShot(), "Screenshot \"data/screenshots/" + BASE + ".tga\" not saved");
    EXPECT_EQ(readWholeFile("data/screenshots"), "not a folder");
    expectNoGLError("failed screenshots");
}

}  // namespace
