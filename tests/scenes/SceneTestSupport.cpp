/*
 * Defines the shared frame log, the fake time, and the functions Game calls in place of its clock,
 * event poll, buffer swap and calendar while a LoopSeams object lives. The fake poll and swap, the
 * probe scenes and the probe game all append to frameLog, so one ordered record shows what a frame
 * did. The GL fixture opens its context before installing the seams with GLFW calls turned on.
 * runFrame then drives the game loop on the fake clock until a swap appears.
 */
#include "SceneTestSupport.h"

#include "engine/core/Config.h"
#include "engine/core/Keyboard.h"
#include "engine/core/Mouse.h"
#include "engine/core/Step.h"
#include "engine/core/Velk.h"

namespace velk::test {

std::vector<std::string> frameLog;
std::int64_t FakeTime::micros = 0;
std::int64_t FakeTime::calendar = 0;
std::function<void()> FakeTime::onPoll;
std::function<void()> FakeTime::onSwap;

namespace {

// Set by the most recently constructed LoopSeams. The fakes call GLFW only when it is true, since
// those calls need a current window.
bool pollsWindow = false;

double fakeClock() { return static_cast<double>(FakeTime::micros) / 1e6; }
std::int64_t fakeCalendar() { return FakeTime::calendar; }

void fakePoll() {
    frameLog.push_back("poll");
    if (FakeTime::onPoll) FakeTime::onPoll();
    if (pollsWindow) glfwPollEvents();
}

void fakeSwap(GLFWwindow* window) {
    frameLog.push_back("swap");
    if (pollsWindow) glfwSwapBuffers(window);
    if (FakeTime::onSwap) FakeTime::onSwap();
}

}  // namespace

LoopSeams::LoopSeams(bool realWindow)
    : clock(Game::clock), poll(Game::pollEvents), swap(Game::swapBuffers), calendar(Game::calendarTime) {
    pollsWindow = realWindow;
    Game::clock = fakeClock;
    Game::pollEvents = fakePoll;
    Game::swapBuffers = fakeSwap;
    Game::calendarTime = fakeCalendar;
    FakeTime::micros = 0;
    FakeTime::calendar = 0;
    FakeTime::onPoll = nullptr;
    FakeTime::onSwap = nullptr;
    frameLog.clear();
    // The singletons are assigned fresh values in place, so pointers to them stay valid.
    velk::config.fps = 60.0;
    velk::step = Step();
    velk::lastTimestamp = 0.0;
    velk::deltaTimeCorrection = 1.0;
    *Keyboard::getInstance() = Keyboard();
    *Mouse::getInstance() = Mouse();
}

LoopSeams::~LoopSeams() {
    Game::clock = clock;
    Game::pollEvents = poll;
    Game::swapBuffers = swap;
    Game::calendarTime = calendar;
    // The hooks are cleared so a lambda that holds a finished test's locals is never called again.
    FakeTime::onPoll = nullptr;
    FakeTime::onSwap = nullptr;
}

ProbeScene::ProbeScene(Game* game, std::string name) : Scene(game), name(std::move(name)) {}

ProbeScene::~ProbeScene() { frameLog.push_back(name + " deleted"); }

void ProbeScene::update(Step* step) {
    frameLog.push_back(name + " update");
    if (onUpdate) onUpdate(*this);
    Scene::update(step);
}

void ProbeScene::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
    frameLog.push_back(name + " render");
    if (onRender) onRender(*this, renderOptions);
    Scene::render(matrixStack, renderOptions);
}

void ProbeGame::update(Step* step) {
    frameLog.push_back("update");
    Game::update(step);
}

void ProbeGame::draw() {
    frameLog.push_back("draw");
    Game::draw();
}

void GameGLTest::start(int width, int height) {
    context = new GLContext(width, height);
    ASSERT_TRUE(context->ok()) << "no GL context: these tests need the virtual display";
    velk::window = context->get();
    seams = new LoopSeams(true);
}

void GameGLTest::TearDown() {
    delete seams;
    seams = nullptr;
    velk::window = nullptr;
    delete context;
    context = nullptr;
}

void runFrame(Game& game) {
    // Only entries added during this call are searched, so a swap from an earlier frame cannot end
    // it at once. Each try advances 1/60 s, which is 16667 micros after rounding, so 400 tries
    // cover about 6.7 s.
    const size_t before = frameLog.size();
    for (int i = 0; i < 400; ++i) {
        FakeTime::advance(1.0 / 60.0);
        game.performGameLoop();
        for (size_t j = before; j < frameLog.size(); ++j) {
            if (frameLog[j] == "swap") return;
        }
    }
    ADD_FAILURE() << "no frame was performed";
}

}  // namespace velk::test
