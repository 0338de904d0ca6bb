// SceneTestSupport.h: fake time and a recording scene for the main-loop and scene tests.
// The loop's seams (clock, event poll, buffer swap, calendar time) are pointed at test
// functions that write into one shared log, so a test reads what a frame did and in
// which order.
#pragma once

#include "engine/scenes/Game.h"
#include "engine/scenes/Scene.h"
#include "support/GLContext.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velk::test {

// What the loop and the scenes did, in order ("poll", "swap", "<scene> update", ...).
extern std::vector<std::string> frameLog;

// The fake clocks read by Game while a LoopSeams object lives.
struct FakeTime {
    static std::int64_t micros;         // Game::clock() is micros / 1e6
    static std::int64_t calendar;       // Game::calendarTime()
    static std::function<void()> onPoll;  // runs inside the poll, before GLFW's own
    static std::function<void()> onSwap;  // runs inside the swap, after GLFW's own
    static void set(double seconds) { micros = static_cast<std::int64_t>(seconds * 1e6 + 0.5); }
    static void advance(double seconds) { micros += static_cast<std::int64_t>(seconds * 1e6 + 0.5); }
};

// Installs the fake seams and a fresh engine clock (60 steps per second, no step taken,
// empty input sets); puts the real seams, the clock and the input back when it goes.
class LoopSeams {
public:
    // realWindow: poll and swap also call GLFW (a window is current).
    explicit LoopSeams(bool realWindow);
    ~LoopSeams();
    LoopSeams(const LoopSeams&) = delete;
    LoopSeams& operator=(const LoopSeams&) = delete;

private:
    ScopedEngineState engineState;
    double (*clock)();
    void (*poll)();
    void (*swap)(GLFWwindow*);
    std::int64_t (*calendar)();
};

// A scene that logs its updates, renders and deletion; an optional hook runs in each
// update (a scene asks for switches from its update).
class ProbeScene : public Scene {
public:
    ProbeScene(Game* game, std::string name);
    ~ProbeScene() override;
    void update(Step* step) override;
    void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;

    std::string name;
    std::function<void(ProbeScene&)> onUpdate;
    std::function<void(ProbeScene&, RenderOptions*)> onRender;
};

// A game that logs its update and draw.
class ProbeGame : public Game {
public:
    using Game::Game;
    void update(Step* step) override;
    void draw() override;
};

// GL fixture for games: the hidden test window is the engine's window, the loop's seams
// are fake.
class GameGLTest : public GLTest {
protected:
    void SetUp() override { start(64, 64); }
    void TearDown() override;
    // Opens the hidden window at this size.
    void start(int width, int height);
    LoopSeams* seams = nullptr;
};

// Runs loop calls with the clock advanced by one step before each, until one performs
// a frame (fails the test after a few hundred tries).
void runFrame(Game& game);

}  // namespace velk::test
