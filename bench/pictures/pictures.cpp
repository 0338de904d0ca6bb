// screen_pictures: draws the program's drum-machine screen (MY_Game, as its main sets it up)
// at the default window size, 1152 x 921, frame by frame on a clock that advances exactly
// one step per frame, and writes the back buffer of chosen frames as TGA files into the
// folder given as the argument: the same run gives the same pictures, so two builds can be
// compared byte for byte (`cmp`) before and after a change to drawing code. Every picture
// is tried; the exit status is 1 when any was not written.
// Pictures: startup (first frame, seed "0"), midbar (frame 60, the time slider half-way
// through the 2 s bar), seed42 ("42" typed and Space pressed: seed "042"), tempo (tempo
// slider at 90, Backspace, 7 typed, Space: seed "047"), random ("Random Seed"), cursor (the
// cursor sprite at the middle of the window).
// Runs in the staged run-time folder (build/runtime) and opens OpenAL Soft's null device
// only; needs a display: `xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/screen_pictures DIR`.
// Depends on the game library, GLFW and GLEW.
#include "engine/core/Config.h"
#include "engine/core/Keyboard.h"
#include "engine/core/Mouse.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Velk.h"
#include "engine/graphics/AxisGizmo.h"
#include "engine/graphics/TgaWriter.h"
#include "engine/ui/SliderController.h"
#include "game/Bootstrap.h"
#include "game/MY_Game.h"
#include "game/MY_Scene.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 1152;
constexpr int HEIGHT = 921;

double fakeNow = 0.0;
double fakeClock() { return fakeNow; }

std::function<void()> input;  // runs in the next poll only
void poll() {
    glfwPollEvents();
    if (input) input();
    input = nullptr;
}

std::string pictureName;  // written at the next swap when not empty
std::string folder;
bool allWritten = true;  // the exit status says whether any picture is missing
void swapAndKeep(GLFWwindow* window) {
    if (!pictureName.empty()) {
        std::vector<unsigned char> pixels(static_cast<size_t>(WIDTH) * HEIGHT * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const std::string path = folder + "/" + pictureName + ".tga";
        if (!velk::writeTga(path, WIDTH, HEIGHT, 4, pixels.data())) {
            std::fprintf(stderr, "%s not written\n", path.c_str());
            allWritten = false;
        }
        pictureName.clear();
    }
    glfwSwapBuffers(window);
}

// One step of time, one frame.
void frame(Game& game) {
    fakeNow += 1.0 / velk::config.fps;
    game.performGameLoop();
}

void frames(Game& game, int count) {
    for (int i = 0; i < count; ++i) frame(game);
}

void picture(Game& game, const std::string& name) {
    pictureName = name;
    frame(game);
}

void pressAndRelease(Game& game, int key) {
    input = [key] { Keyboard::getInstance()->keyDownListener(key); };
    frame(game);
    input = [key] { Keyboard::getInstance()->keyUpListener(key); };
    frame(game);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    folder = argv[1];
    if (folder[0] != '/') folder = std::string(getcwd(nullptr, 0)) + "/" + folder;
    // Never a real sound device: OpenAL Soft's own variable overrides any config.
    setenv("ALSOFT_DRIVERS", "null", 1);
    if (glfwInit() != GLFW_TRUE) return 1;
    velk::window = glfwCreateWindow(WIDTH, HEIGHT, "Tamboro", nullptr, nullptr);
    if (velk::window == nullptr) return 1;
    glfwMakeContextCurrent(velk::window);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) return 1;
    glGetError();
    if (chdir(VELK_RUNTIME_DIR) != 0 || FT_Init_FreeType(&velk::freetypeLibrary) != 0) return 1;
    velk::config.fps = 60.0;
    Game::clock = fakeClock;
    Game::pollEvents = poll;
    Game::swapBuffers = swapAndKeep;

    AxisGizmo::install();
    bootstrapScenario();
    ResourceManager::load();
    auto* game = new MY_Game();
    auto* scene = dynamic_cast<MY_Scene*>(game->currentScene);

    picture(*game, "startup");
    frames(*game, 58);
    picture(*game, "midbar");
    pressAndRelease(*game, GLFW_KEY_4);
    pressAndRelease(*game, GLFW_KEY_2);
    pressAndRelease(*game, GLFW_KEY_SPACE);
    frames(*game, 10);
    picture(*game, "seed42");
    scene->bpmSlider->setValue(90.f);
    pressAndRelease(*game, GLFW_KEY_BACKSPACE);
    pressAndRelease(*game, GLFW_KEY_7);
    pressAndRelease(*game, GLFW_KEY_SPACE);
    frames(*game, 20);
    picture(*game, "tempo");
    scene->randomSeedClicked();
    frames(*game, 5);
    picture(*game, "random");
    Mouse::getInstance()->x = WIDTH / 2.0;
    Mouse::getInstance()->y = HEIGHT / 2.0;
    frames(*game, 3);
    picture(*game, "cursor");

    delete game;
    ResourceManager::destruct();
    velk::destruct();
    return allWritten ? 0 : 1;
}
