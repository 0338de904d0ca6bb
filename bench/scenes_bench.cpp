// Benchmarks of the main loop: one performGameLoop frame (update, draw, swap) of a scene
// that clears and shows a full-window textured render surface at 800 x 600, next to a
// minimal GLFW program drawing the same texture on a full-window quad with the same
// shader, in the same window. The ratio of the two is the figure that counts; the
// interleaved benchmarks measure both in turns, so a noisy machine loads them alike.
// BM_ScreenOverMinimalFrameInterleaved does the same with the program's own game and
// drum-machine screen (MY_Game, bar of seed "0" loaded, interface drawn) at the program's
// default window size, 1152 x 921, against the minimal program at that size, each in a
// window and GL context of its own, so neither inherits the other's GL state; it works in
// the staged run-time folder (build/runtime, whose assets it reads) and opens OpenAL
// Soft's null device only.
// Needs a display: run as `xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/tamboro_bench
// --benchmark_filter=Frame` (the real screen alone: --benchmark_filter=Screen, with
// --benchmark_repetitions=5 for medians). Without one these benchmarks are skipped.
#include "engine/core/Config.h"
#include "engine/core/FileUtils.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Velk.h"
#include "engine/graphics/AxisGizmo.h"
#include "engine/graphics/RenderSurface.h"
#include "engine/graphics/shader/Shader.h"
#include "engine/scenes/Game.h"
#include "engine/scenes/Scene.h"
#include "game/Bootstrap.h"
#include "game/MY_Game.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
// The program's window at its default size: 0.9 of the virtual display's 1280 x 1024.
constexpr int SCREEN_WIDTH = 1152;
constexpr int SCREEN_HEIGHT = 921;
const std::string SURFACE_SHADER = std::string(VELK_SOURCE_DIR) + "/assets/engine basics/DefaultRenderSurface";

double fakeNow = 0.0;
// Every loop call finds one step's time and performs a frame.
double steppingClock() { return fakeNow += 1.0 / 60.0; }

// A window of its own, current, with its GL entry points loaded; null when there is no display.
GLFWwindow* openWindow(int width, int height) {
    if (glfwInit() != GLFW_TRUE) return nullptr;
    GLFWwindow* window = glfwCreateWindow(width, height, "Tamboro bench", nullptr, nullptr);
    if (window == nullptr) return nullptr;
    glfwMakeContextCurrent(window);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) return nullptr;
    glGetError();
    glfwSwapInterval(0);
    return window;
}

// A linearly filtered picture of the given size, bound.
GLuint patternTexture(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = static_cast<unsigned char>(x ^ y);
            p[3] = 255;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

// Clears the window and shows the texture over all of it.
class SurfaceScene : public Scene {
public:
    SurfaceScene(GLuint texture, bool mipmaps)
        : Scene(nullptr), texture(texture), surface(new RenderSurface(new Shader(SURFACE_SHADER, false, true))) {
        if (!mipmaps) surface->minFilter = GL_LINEAR;
    }
    ~SurfaceScene() override { delete surface; }
    void update(Step* step) override { Scene::update(step); }
    void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0.9f, 0.3f, 0.6f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Scene::render(matrixStack, renderOptions);
        surface->render(texture, 0);
    }

private:
    GLuint texture;
    RenderSurface* surface;
};

// The minimal program's own quad and program, straight GL.
struct MinimalQuad {
    GLuint program = 0;
    GLuint vao = 0;
    GLuint vbo = 0;

    MinimalQuad() {
        const std::string vert = FileUtils::readFile(SURFACE_SHADER + ".vert");
        const std::string frag = FileUtils::readFile(SURFACE_SHADER + ".frag");
        program = glCreateProgram();
        for (const auto& [type, text] : {std::pair{GL_VERTEX_SHADER, vert}, std::pair{GL_FRAGMENT_SHADER, frag}}) {
            const GLuint stage = glCreateShader(type);
            const char* source = text.c_str();
            glShaderSource(stage, 1, &source, nullptr);
            glCompileShader(stage);
            glAttachShader(program, stage);
            glDeleteShader(stage);
        }
        glLinkProgram(program);
        // x, y, z, u, v of the four corners.
        const float corners[] = {-1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, -1, 0, 1, 0, -1, -1, 0, 0, 0};
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        const GLint position = glGetAttribLocation(program, "aVertexPosition");
        const GLint uv = glGetAttribLocation(program, "aVertexUVs");
        glEnableVertexAttribArray(static_cast<GLuint>(position));
        glVertexAttribPointer(static_cast<GLuint>(position), 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
        glEnableVertexAttribArray(static_cast<GLuint>(uv));
        glVertexAttribPointer(static_cast<GLuint>(uv), 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glBindVertexArray(0);
    }

    void frame(GLFWwindow* window, GLuint texture, int width, int height) const {
        glfwPollEvents();
        glViewport(0, 0, width, height);
        glClearColor(0.9f, 0.3f, 0.6f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        glBindVertexArray(0);
        glfwSwapBuffers(window);
    }
};

// One window for all of them, made at the first use and kept until the process ends.
struct Bench {
    GLFWwindow* window = nullptr;
    GLuint texture = 0;
    MinimalQuad* minimal = nullptr;
    Game* game = nullptr;         // surface without mipmaps, as the minimal program
    Game* mipmapGame = nullptr;   // the surface's default filter: mipmaps made every frame

    Bench() {
        window = openWindow(WIDTH, HEIGHT);
        if (window == nullptr) return;
        velk::window = window;
        velk::config.fps = 60.0;
        Game::clock = steppingClock;

        texture = patternTexture(WIDTH, HEIGHT);
        minimal = new MinimalQuad();
        game = new Game({"surface", new SurfaceScene(texture, false)}, false);
        mipmapGame = new Game({"surface", new SurfaceScene(texture, true)}, false);
    }
    bool ok() const { return window != nullptr; }
    // The screen benchmark has a window of its own.
    void use() const {
        glfwMakeContextCurrent(window);
        velk::window = window;
    }

    // The surfaces set their own filters on the shared texture; the minimal program
    // draws with plain linear filtering.
    void minimalFrame() const {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        minimal->frame(window, texture, WIDTH, HEIGHT);
    }
};

Bench& bench() {
    static Bench* const instance = new Bench();
    return *instance;
}

void BM_GameLoopFrame(benchmark::State& state) {
    Bench& b = bench();
    if (!b.ok()) return state.SkipWithError("no display (run under xvfb-run)");
    b.use();
    for (auto _ : state) b.game->performGameLoop();
}
BENCHMARK(BM_GameLoopFrame)->Unit(benchmark::kMicrosecond);

void BM_GameLoopFrameWithMipmaps(benchmark::State& state) {
    Bench& b = bench();
    if (!b.ok()) return state.SkipWithError("no display (run under xvfb-run)");
    b.use();
    for (auto _ : state) b.mipmapGame->performGameLoop();
}
BENCHMARK(BM_GameLoopFrameWithMipmaps)->Unit(benchmark::kMicrosecond);

void BM_MinimalGlfwFrame(benchmark::State& state) {
    Bench& b = bench();
    if (!b.ok()) return state.SkipWithError("no display (run under xvfb-run)");
    b.use();
    for (auto _ : state) b.minimalFrame();
}
BENCHMARK(BM_MinimalGlfwFrame)->Unit(benchmark::kMicrosecond);

// Both in turns, timed apart: the counters give each one's mean frame and their ratio.
void BM_GameOverMinimalFrameInterleaved(benchmark::State& state) {
    Bench& b = bench();
    if (!b.ok()) return state.SkipWithError("no display (run under xvfb-run)");
    b.use();
    using Clock = std::chrono::steady_clock;
    double gameSeconds = 0.0;
    double minimalSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        b.game->performGameLoop();
        const auto t1 = Clock::now();
        b.minimalFrame();
        const auto t2 = Clock::now();
        gameSeconds += std::chrono::duration<double>(t1 - t0).count();
        minimalSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_us"] = gameSeconds / n * 1e6;
    state.counters["minimal_us"] = minimalSeconds / n * 1e6;
    state.counters["ratio"] = minimalSeconds > 0.0 ? gameSeconds / minimalSeconds : 0.0;
}
BENCHMARK(BM_GameOverMinimalFrameInterleaved)->Unit(benchmark::kMicrosecond)->MinTime(3.0);


// The program itself, set up as its main does, in a window of the default size, and the
// minimal program in another.
struct ScreenBench {
    GLFWwindow* window = nullptr;
    GLFWwindow* minimalWindow = nullptr;
    GLuint texture = 0;
    MinimalQuad* minimal = nullptr;
    Game* game = nullptr;

    ScreenBench() {
        minimalWindow = openWindow(SCREEN_WIDTH, SCREEN_HEIGHT);
        if (minimalWindow == nullptr) return;
        texture = patternTexture(SCREEN_WIDTH, SCREEN_HEIGHT);
        minimal = new MinimalQuad();
        window = openWindow(SCREEN_WIDTH, SCREEN_HEIGHT);
        if (window == nullptr) return;
        velk::window = window;
        velk::config.fps = 60.0;
        Game::clock = steppingClock;
        if (chdir(VELK_RUNTIME_DIR) != 0 || FT_Init_FreeType(&velk::freetypeLibrary) != 0) {
            window = nullptr;
            return;
        }
        // Never a real sound device: OpenAL Soft's own variable overrides any config.
        setenv("ALSOFT_DRIVERS", "null", 1);
        AxisGizmo::install();
        bootstrapScenario();
        ResourceManager::load();
        game = new MY_Game();
    }
    // Shut down as the program does, so the sound device is closed.
    ~ScreenBench() {
        if (game == nullptr) return;
        use();
        delete game;
        ResourceManager::destruct();
        velk::destruct();
    }
    bool ok() const { return window != nullptr; }
    void use() const {
        glfwMakeContextCurrent(window);
        velk::window = window;
    }
};

ScreenBench& screenBench() {
    static ScreenBench instance;
    return instance;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The real screen and the minimal program in turns, each frame timed; the counters give
// each one's median frame and the ratio of the medians.
void BM_ScreenOverMinimalFrameInterleaved(benchmark::State& state) {
    ScreenBench& b = screenBench();
    if (!b.ok()) return state.SkipWithError("no display (run under xvfb-run)");
    b.use();
    using Clock = std::chrono::steady_clock;
    std::vector<double> screenFrames;
    std::vector<double> minimalFrames;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        b.game->performGameLoop();
        const auto t1 = Clock::now();
        glfwMakeContextCurrent(b.minimalWindow);
        const auto t2 = Clock::now();
        b.minimal->frame(b.minimalWindow, b.texture, SCREEN_WIDTH, SCREEN_HEIGHT);
        const auto t3 = Clock::now();
        glfwMakeContextCurrent(b.window);
        screenFrames.push_back(std::chrono::duration<double>(t1 - t0).count());
        minimalFrames.push_back(std::chrono::duration<double>(t3 - t2).count());
    }
    const double screen = median(screenFrames);
    const double minimal = median(minimalFrames);
    state.counters["screen_ms"] = screen * 1e3;
    state.counters["minimal_ms"] = minimal * 1e3;
    state.counters["ratio"] = minimal > 0.0 ? screen / minimal : 0.0;
}
BENCHMARK(BM_ScreenOverMinimalFrameInterleaved)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
