// Benchmarks of the main loop: one performGameLoop frame (update, draw, swap) of a scene
// that clears and shows a full-window textured render surface at 800 x 600, next to a
// minimal GLFW program drawing the same texture on a full-window quad with the same
// shader, in the same window. The ratio of the two is the figure that counts; the
// interleaved benchmark measures both in turns, so a noisy machine loads them alike.
// Needs a display: run as `xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/tamboro_bench
// --benchmark_filter=Frame`. Without one these benchmarks are skipped.
#include "engine/core/Config.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Velk.h"
#include "engine/graphics/RenderSurface.h"
#include "engine/graphics/shader/Shader.h"
#include "engine/scenes/Game.h"
#include "engine/scenes/Scene.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
const std::string SURFACE_SHADER = std::string(VELK_SOURCE_DIR) + "/assets/engine basics/DefaultRenderSurface";

double fakeNow = 0.0;
// Every loop call finds one step's time and performs a frame.
double steppingClock() { return fakeNow += 1.0 / 60.0; }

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

    void frame(GLFWwindow* window, GLuint texture) const {
        glfwPollEvents();
        glViewport(0, 0, WIDTH, HEIGHT);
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
        if (glfwInit() != GLFW_TRUE) return;
        window = glfwCreateWindow(WIDTH, HEIGHT, "Tamboro bench", nullptr, nullptr);
        if (window == nullptr) return;
        glfwMakeContextCurrent(window);
        glewExperimental = GL_TRUE;
        if (glewInit() != GLEW_OK) {
            window = nullptr;
            return;
        }
        glGetError();
        glfwSwapInterval(0);
        velk::window = window;
        velk::config.fps = 60.0;
        Game::clock = steppingClock;

        std::vector<unsigned char> pixels(static_cast<size_t>(WIDTH) * HEIGHT * 4);
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                unsigned char* p = &pixels[(static_cast<size_t>(y) * WIDTH + x) * 4];
                p[0] = static_cast<unsigned char>(x);
                p[1] = static_cast<unsigned char>(y);
                p[2] = static_cast<unsigned char>(x ^ y);
                p[3] = 255;
            }
        }
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, WIDTH, HEIGHT, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        minimal = new MinimalQuad();
        game = new Game({"surface", new SurfaceScene(texture, false)}, false);
        mipmapGame = new Game({"surface", new SurfaceScene(texture, true)}, false);
    }
    bool ok() const { return window != nullptr; }

    // The surfaces set their own filters on the shared texture; the minimal program
    // draws with plain linear filtering.
    void minimalFrame() const {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        minimal->frame(window, texture);
    }
};

Bench& bench() {
    static Bench* const instance = new Bench();
    return *instance;
}

void BM_GameLoopFrame(benchmark::State& state) {
    Bench& b = bench();
    if (!b.ok()) return state.SkipWithError("no display (run under xvfb-run)");
    for (auto _ : state) b.game->performGameLoop();
}
BENCHMARK(BM_GameLoopFrame)->Unit(benchmark::kMicrosecond);

void BM_GameLoopFrameWithMipmaps(benchmark::State& state) {
    Bench& b = bench();
    if (!b.ok()) return state.SkipWithError("no display (run under xvfb-run)");
    for (auto _ : state) b.mipmapGame->performGameLoop();
}
BENCHMARK(BM_GameLoopFrameWithMipmaps)->Unit(benchmark::kMicrosecond);

void BM_MinimalGlfwFrame(benchmark::State& state) {
    Bench& b = bench();
    if (!b.ok()) return state.SkipWithError("no display (run under xvfb-run)");
    for (auto _ : state) b.minimalFrame();
}
BENCHMARK(BM_MinimalGlfwFrame)->Unit(benchmark::kMicrosecond);

// Both in turns, timed apart: the counters give each one's mean frame and their ratio.
void BM_GameOverMinimalFrameInterleaved(benchmark::State& state) {
    Bench& b = bench();
    if (!b.ok()) return state.SkipWithError("no display (run under xvfb-run)");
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

}  // namespace
