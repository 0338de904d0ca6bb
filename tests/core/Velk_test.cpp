#include "engine/audio/NodeOpenAL.h"
#include "engine/core/Config.h"
#include "engine/core/Platform.h"
#include "engine/core/Velk.h"

#include "support/PrivateDisplay.h"
#include "support/TestSupport.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Last: Xlib defines macros (None, Bool, Status) that break other headers.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace {

namespace fs = std::filesystem;
using velk::test::readWholeFile;
using velk::test::ScopedChdir;
using velk::test::TempDir;
using velk::test::writeWholeFile;

std::string commandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
    return out;
}

TEST(PlatformTest, MakeFolderTreatsAnExistingFolderAsFine) {
    TempDir dir;
    writeWholeFile(dir.file("file"), "x");
    const struct {
        std::string path;
        bool exists;
    } table[] = {
        {dir.file("new"), true},
        {dir.file("new"), true},  // again: already there
        {dir.file("missing/child"), false},
        {dir.file("file"), false},  // a file stands in the way
    };
    for (const auto& row : table) {
        EXPECT_EQ(velk::platform::makeFolder(row.path), row.exists) << row.path;
        EXPECT_EQ(fs::is_directory(row.path), row.exists) << row.path;
    }
    EXPECT_EQ(readWholeFile(dir.file("file")), "x");
}

// A run folder of its own, entered, holding data/config.json with the given text.
class ConfiguredRun {
public:
    explicit ConfiguredRun(const std::string& config) : inRun(run.path()) {
        fs::create_directory("data");
        writeWholeFile("data/config.json", config);
    }

private:
    TempDir run;
    ScopedChdir inRun;
};

// Each on a display of its own: the cursor is centred only while the window holds the focus.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(display.name().empty()) << "Xvfb did not start"; }
    void TearDown() override { velk::destruct(); }
    velk::test::ScopedEngineState engineState;
    velk::test::PrivateDisplay display;
    TempDir dir;
};

TEST_F(StartUpTest, WindowFollowsTheConfiguration) {
    const struct {
        const char* config;
        int width, height;
        int x, y;
        bool fullscreen;
    } table[] = {
        {R"({"fullscreen": false, "resolution": {"x": 1280, "y": 720}, "fps": 60})", 1280, 720, 10, 50, false},
        {R"({"resolution": {"x": 321, "y": 199}})", 321, 199, 10, 50, false},
        // Fullscreen takes the whole screen of the virtual display; the position stays put.
        {R"({"fullscreen": true, "resolution": {"x": 1280, "y": 1024}})", 1280, 1024, 0, 0, true},
        // Wider than the screen, as wide as the renderer (llvmpipe) can draw: checked
        // before it is created, and created.
        {R"({"resolution": {"x": 16384, "y": 64}})", 16384, 64, 10, 50, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.config);
        ConfiguredRun run(row.config);
        velk::initialize("Tamboro");

        ASSERT_NE(velk::window, nullptr);
        EXPECT_EQ(velk::title, "Tamboro");
        int width = 0, height = 0, x = -1, y = -1;
        glfwGetWindowSize(velk::window, &width, &height);
        glfwGetWindowPos(velk::window, &x, &y);
        EXPECT_EQ(width, row.width);
        EXPECT_EQ(height, row.height);
        EXPECT_EQ(x, row.x);
        EXPECT_EQ(y, row.y);
        EXPECT_EQ(glfwGetWindowMonitor(velk::window) != nullptr, row.fullscreen);
        EXPECT_EQ(commandOutput("xdotool getwindowname " + std::to_string(glfwGetX11Window(velk::window))),
                  "Tamboro\n");
        EXPECT_EQ(glfwGetInputMode(velk::window, GLFW_CURSOR), GLFW_CURSOR_DISABLED);
        double cx = 0, cy = 0;
        glfwGetCursorPos(velk::window, &cx, &cy);
        EXPECT_EQ(cx, row.width / 2);
        EXPECT_EQ(cy, row.height / 2);
        EXPECT_EQ(velk::windowFocus().state(), WindowFocus::State::Captured);
        // The context is current with the entry points loaded, and fonts can start.
        EXPECT_EQ(glfwGetCurrentContext(), velk::window);
        ASSERT_NE(glCreateShader, nullptr);
        EXPECT_NE(glGetString(GL_VERSION), nullptr);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_NE(velk::freetypeLibrary, nullptr);

        velk::destruct();
        EXPECT_EQ(velk::window, nullptr);
        EXPECT_EQ(velk::freetypeLibrary, nullptr);
    }
}

// A window larger than the screen and than the renderer can hold (llvmpipe: 16384 a
// side) is refused before it is created: creating a very large one would end the process
// inside the window system (an X error, or an assertion in xcb). One line names its size, and
// nothing comes from the window system. On the tests' shared display: the death test's
// own process runs this test again, and a display started there would outlive it.
TEST(StartUpDeathTest, AWindowLargerThanTheScreenAndTheRendererIsRefusedBeforeItIsCreated) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through the test environment, which gives a display";
    const struct {
        const char* config;
        const char* size;
    } table[] = {
        {R"({"resolution": {"x": 100000, "y": 100000}})", "100000x100000"},
        {R"({"resolution": {"x": 32767, "y": 32767}})", "32767x32767"},
        {R"({"resolution": {"x": 16385, "y": 64}})", "16385x64"},
        {R"({"resolution": {"x": 64, "y": 16385}})", "64x16385"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.config);
        ConfiguredRun run(row.config);
        EXPECT_EXIT(velk::initialize("Tamboro"), ::testing::ExitedWithCode(2),
                    std::string("^fatal: Window size ") + row.size +
                        " is larger than the renderer can hold \\(at most 16384x16384\\)\n$");
    }
}

// On a screen wider than the renderer can draw, a window that fits the screen is created
// and then refused, before the engine draws into it; so is a fullscreen one, which has
// the screen's size whatever size it asked for.
TEST(StartUpLimitTest, AWindowThatFitsTheScreenButNotTheRendererIsRefusedOnceItExists) {
    velk::test::ScopedEngineState engineState;
    velk::test::PrivateDisplay display("-screen 0 20000x64x24");
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const struct {
        const char* config;
        const char* size;
    } table[] = {
        {R"({"resolution": {"x": 17000, "y": 64}})", "17000x64"},
        {R"({"fullscreen": true, "resolution": {"x": 640, "y": 48}})", "20000x64"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.config);
        ConfiguredRun run(row.config);
        {
            velk::test::FatalCatcher catcher;
            try {
                velk::initialize("Tamboro");
                ADD_FAILURE() << "the window was taken";
            } catch (const velk::test::FatalError& e) {
                EXPECT_EQ(std::string(e.what()), std::string("Window size ") + row.size +
                                                     " is larger than the renderer can hold (at most 16384x16384)");
            }
        }
        velk::destruct();
    }
}

TEST_F(StartUpTest, FoldersAreCreatedAndExistingOnesAreFine) {
    ScopedChdir inDir(dir.path());
    fs::create_directories("data/images");
    writeWholeFile("data/images/kept.tga", "image");
    writeWholeFile("data/config.json", R"({"resolution": {"x": 64, "y": 48}})");
    velk::initialize("Tamboro");
    EXPECT_TRUE(fs::is_directory("data/screenshots"));
    EXPECT_TRUE(fs::is_directory("data/images"));
    EXPECT_EQ(readWholeFile("data/images/kept.tga"), "image");
    EXPECT_EQ(readWholeFile("data/config.json"), R"({"resolution": {"x": 64, "y": 48}})");
    EXPECT_NE(velk::window, nullptr);
}

TEST_F(StartUpTest, AFolderThatCannotBeMadeIsNoError) {
    ScopedChdir inDir(dir.path());
    fs::create_directory("data");
    writeWholeFile("data/screenshots", "not a folder");
    writeWholeFile("data/config.json", R"({"resolution": {"x": 64, "y": 48}})");
    velk::initialize("Tamboro");
    EXPECT_TRUE(fs::is_directory("data/images"));
    EXPECT_EQ(readWholeFile("data/screenshots"), "not a folder");
    EXPECT_NE(velk::window, nullptr);
}

TEST_F(StartUpTest, DestructRunsTheShutdownHooksOnceAfterTheLibraries) {
    ScopedChdir inDir(dir.path());
    fs::create_directory("data");
    writeWholeFile("data/config.json", R"({"resolution": {"x": 64, "y": 48}})");
    velk::initialize("Tamboro");
    static std::vector<std::string> order;
    order.clear();
    velk::addShutdownHook([] {
        // The sound device closes last: the window and the font library are gone by now.
        order.push_back(velk::window == nullptr && velk::freetypeLibrary == nullptr ? "first, after" : "first, before");
    });
    velk::addShutdownHook([] { order.push_back("second"); });
    velk::destruct();
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first, after"}));
    velk::destruct();
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(StartUpTest, AfterDestructGlfwReportsNothing) {
    ScopedChdir inDir(dir.path());
    fs::create_directory("data");
    writeWholeFile("data/config.json", R"({"resolution": {"x": 64, "y": 48}})");
    velk::initialize("Tamboro");
    velk::destruct();
    // What the GL objects released by the shutdown hooks ask on their way out.
    testing::internal::CaptureStderr();
    EXPECT_EQ(glfwGetCurrentContext(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ShutdownTest, DestructClosesTheSoundDevice) {
    NodeOpenAL::initOpenAL();  // the silent device of the test environment
    ASSERT_TRUE(NodeOpenAL::initialised) << "no sound device: is ALSOFT_CONF set?";
    velk::destruct();
    EXPECT_FALSE(NodeOpenAL::initialised);
    EXPECT_EQ(NodeOpenAL::device, nullptr);
    EXPECT_EQ(NodeOpenAL::context, nullptr);
}

}  // namespace
