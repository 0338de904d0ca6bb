// The game object's bookkeeping that needs no GL context: the ten-key sequence, the
// frame-rate counter, screenshot names and the scene registry. Games here run without
// a scene; the clock is fake.
#include "engine/core/Keyboard.h"
#include "engine/core/Log.h"
#include "engine/core/Step.h"
#include "engine/scenes/Game.h"
#include "SceneTestSupport.h"
#include "support/TestSupport.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using velk::test::FakeTime;
using velk::test::FatalCatcher;
using velk::test::FatalError;
using velk::test::LoopSeams;
using velk::test::ScopedTimeZone;

namespace {

// Key codes come from GLFW so they match what the keyboard listeners are given in the cases below.
constexpr int UP = GLFW_KEY_UP, DOWN = GLFW_KEY_DOWN, LEFT = GLFW_KEY_LEFT, RIGHT = GLFW_KEY_RIGHT;
constexpr int B = GLFW_KEY_B, A = GLFW_KEY_A;

// One frame of key events: keys released (pressed in an earlier frame) and keys only
// pressed.
struct KeyFrame {
    // Keys released in this frame. A release is what moves the sequence along: the case with
    // presses only stays at state 0, and the last-key test advances on releases alone.
    std::vector<int> released;
    std::vector<int> pressed = {};
};

// Every key of a list pressed in one frame and released in the next.
std::vector<KeyFrame> typed(const std::vector<int>& keys) {
    // Each key gets two frames, a press and then a release, so n keys give 2n frames and every
    // release lands in a frame of its own.
    std::vector<KeyFrame> frames;
    for (int key : keys) {
        frames.push_back({{}, {key}});
        frames.push_back({{key}});
    }
    return frames;
}

// Joins two key streams end to end. The left stream is taken by value so it can be extended and
// returned.
std::vector<KeyFrame> operator+(std::vector<KeyFrame> a, const std::vector<KeyFrame>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// cheatCodeState counts how many of these ten keys have been matched. After nine it reads 9, and
// it is back at 0 once the tenth key has toggled the flag.
const std::vector<int> SEQUENCE = {UP, UP, DOWN, DOWN, LEFT, RIGHT, LEFT, RIGHT, B, A};

struct SequenceCase {
    const char* name;
    std::vector<KeyFrame> frames;
    bool active;      // cheatCodeActive at the end
    int toggles;      // frames in which cheatCodeJustToggled was set
    int state;        // cheatCodeState at the end
};

TEST(GameKeySequence, TableOfKeyStreams) {
    // Traced case: typing Up, Up, Down gives state 3. Down and Left are then released together in
    // one frame, and only one step is taken, so the state ends at 4 with no toggle. Typing the
    // whole sequence twice toggles the flag on and then off, which counts as two toggles.
    const SequenceCase cases[] = {
        {"the whole sequence", typed(SEQUENCE), true, 1, 0},
        {"twice toggles back", typed(SEQUENCE) + typed(SEQUENCE), false, 2, 0},
        {"Up Up Up Down still matches", typed({UP, UP, UP, DOWN, DOWN, LEFT, RIGHT, LEFT, RIGHT, B, A}), true, 1, 0},
        {"other keys between do not reset",
         typed({UP, GLFW_KEY_X, UP, DOWN, GLFW_KEY_ENTER, DOWN, LEFT, RIGHT, GLFW_KEY_SPACE, LEFT, RIGHT, B, A}),
         true, 1, 0},
        {"Down and Left released in one frame advance once",
         typed({UP, UP, DOWN}) + std::vector<KeyFrame>{{{}, {DOWN, LEFT}}, {{DOWN, LEFT}}}, false, 0, 4},
        {"presses without releases do not advance",
         std::vector<KeyFrame>{{{}, {UP}}, {{}, {UP}}, {{}, {DOWN}}, {{}, {LEFT}}}, false, 0, 0},
        {"nine keys leave it waiting for A", typed({UP, UP, DOWN, DOWN, LEFT, RIGHT, LEFT, RIGHT, B}), false, 0, 9},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh LoopSeams for each case resets the keyboard singleton and the step, so no key
        // state carries over from one case to the next. Passing false keeps GLFW out of the poll
        // and the swap.
        LoopSeams seams(false);
        Game game({"none", nullptr}, false);
        Keyboard* keyboard = Keyboard::getInstance();
        int toggles = 0;
        bool toggledLastFrame = false;
        // In each frame the presses are fed before the releases, then one update runs and the test
        // records whether that update toggled.
        for (const KeyFrame& frame : c.frames) {
            for (int key : frame.pressed) keyboard->keyDownListener(key);
            for (int key : frame.released) keyboard->keyUpListener(key);
            game.update(&velk::step);
            if (game.cheatCodeJustToggled) ++toggles;
            toggledLastFrame = game.cheatCodeJustToggled;
            // No event poll runs here, so the test empties the just-down and just-up sets itself
            // and each update sees only its own frame's events.
            keyboard->justDown.clear();
            keyboard->justUp.clear();
        }
        EXPECT_EQ(game.cheatCodeActive, c.active);
        EXPECT_EQ(toggles, c.toggles);
        EXPECT_EQ(game.cheatCodeState, c.state);
        // This runs only when the toggle fell on the last frame. One more update must then clear
        // cheatCodeJustToggled and leave cheatCodeActive unchanged.
        if (toggledLastFrame) {
            game.update(&velk::step);
            EXPECT_FALSE(game.cheatCodeJustToggled) << "the flag lasts until the next update";
            EXPECT_EQ(game.cheatCodeActive, c.active);
        }
    }
}

TEST(GameKeySequence, LastKeyFollowsTheMatchedPositions) {
    LoopSeams seams(false);
    Game game({"none", nullptr}, false);
    Keyboard* keyboard = Keyboard::getInstance();
    // Releases with no matching presses are enough to advance. After the i-th release the state is
    // i + 1 and the last key is SEQUENCE[i]. The tenth key is left out so that no toggle resets
    // the state.
    for (int i = 0; i < 9; ++i) {
        keyboard->keyUpListener(SEQUENCE[i]);
        game.update(&velk::step);
        keyboard->justUp.clear();
        EXPECT_EQ(game.cheatCodeLastKey, SEQUENCE[i]) << i;
        EXPECT_EQ(game.cheatCodeState, i + 1);
    }
}

TEST(GameFrameRate, CountsFramesAndReportsOncePerSecondOfClock) {
    LoopSeams seams(false);
    // The clock is set before the game is constructed because the game takes its first report time
    // from it.
    FakeTime::set(10.0);
    Game game({"none", nullptr}, false);
    EXPECT_EQ(game.lastFpsReportTime, 10.0);
    // Frame n sits at 10 + n/60 seconds. Frames 1 to 59 stay under one second past the report
    // time, so only the counter moves.
    for (int frame = 1; frame <= 59; ++frame) {
        FakeTime::set(10.0 + frame / 60.0);
        game.update(&velk::step);
    }
    EXPECT_EQ(game.framesSinceReport, 59);
    EXPECT_EQ(game.lastFpsReportTime, 10.0);
    FakeTime::set(11.0);  // the 60th frame reaches one second
    game.update(&velk::step);
    EXPECT_EQ(game.framesSinceReport, 0);
    EXPECT_EQ(game.lastFpsReportTime, 11.0);

    // After a stall the report time moves one second per frame, not to the clock.
    FakeTime::set(13.5);
    // Traced from 11.0 with the clock held at 13.5: the first update moves the report time to 12.0
    // and the second to 13.0. The third update stops there, because 13.5 - 13.0 is under a second,
    // and its frame stays counted.
    game.update(&velk::step);
    EXPECT_EQ(game.lastFpsReportTime, 12.0);
    game.update(&velk::step);
    EXPECT_EQ(game.lastFpsReportTime, 13.0);
    game.update(&velk::step);
    EXPECT_EQ(game.lastFpsReportTime, 13.0);
    EXPECT_EQ(game.framesSinceReport, 1);

    // With reporting off the update no longer counts frames, so the count from the frame before
    // stays at 1.
    game.printFpsEnabled = false;
    game.update(&velk::step);
    EXPECT_EQ(game.framesSinceReport, 1) << "counting is off";
}

TEST(GameScreenshot, FileNamesFromTheLocalDateAndTheSeconds) {
    // Each case gives a POSIX TZ string, seconds since the epoch, and the expected base name. That
    // name is the local year-month-day without zero padding, an underscore, then the seconds
    // unchanged.
    const struct {
        const char* zone;
        std::int64_t t;
        const char* name;
    } cases[] = {
        {"UTC0", 0, "data/screenshots/1970-1-1_0"},
        {"UTC0", 1714700000, "data/screenshots/2024-5-3_1714700000"},
        {"XST-10", 1714660000, "data/screenshots/2024-5-3_1714660000"},  // UTC+10: already the 3rd
        {"YST11", 1704067200, "data/screenshots/2023-12-31_1704067200"},  // UTC-11: still last year
        {"UTC0", 951782400, "data/screenshots/2000-2-29_951782400"},
        {"UTC0", 4102444800, "data/screenshots/2100-1-1_4102444800"},  // past 32-bit seconds
        {"Nowhere/Missing", 1714700000, "data/screenshots/2024-5-3_1714700000"},  // unknown zone: UTC
    };
    // In a POSIX TZ string the offset is the number of hours added to local time to reach UTC.
    // XST-10 is therefore ten hours ahead of UTC and YST11 eleven hours behind. The largest case
    // is beyond the signed 32-bit maximum of 2147483647.
    for (const auto& c : cases) {
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(Game::screenshotBaseName(c.t), c.name) << c.zone << " " << c.t;
    }
}

TEST(GameRegistry, AKeyInUseIsAFatalStopNamingIt) {
    LoopSeams seams(false);
    // The scene given to the constructor is registered and made current, so the registry starts
    // with one entry.
    Game game({"first", nullptr}, false);
    EXPECT_EQ(game.currentSceneKey, "first");
    EXPECT_EQ(game.scenes.size(), 1u);
    game.addScene("second", nullptr);
    // The catcher is made only after the valid additions, so the duplicate key is the one fatal
    // stop the try block expects to receive as a FatalError.
    FatalCatcher catcher;
    try {
        game.addScene("first", nullptr);
        FAIL() << "a second scene under one key was accepted";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "Scene key \"first\" is already registered");
    }
    // The rejected addition leaves the registry with its two entries.
    EXPECT_EQ(game.scenes.size(), 2u);
}

TEST(GameSwitchRequest, UnknownKeysAndTheDeletedSceneCancelThePendingSwitch) {
    LoopSeams seams(false);
    Game game({"a", nullptr}, false);
    game.addScene("b", nullptr);
    game.addScene("c", nullptr);
    // All cases share one game with scenes a, b and c, where a is current.
    const struct {
        const char* name;
        std::vector<std::pair<bool, std::string>> requests;
        bool switching;
        const char* key;
        bool deleteOld;
    } cases[] = {
        {"keep", {{false, "b"}}, true, "b", false},
        {"delete", {{true, "b"}}, true, "b", true},
        {"unknown after valid cancels", {{false, "b"}, {false, "nope"}}, false, "", false},
        {"later valid replaces", {{false, "b"}, {true, "c"}}, true, "c", true},
        {"deleting the scene it goes to cancels", {{true, "a"}}, false, "", true},
        {"valid, then the deleted scene itself", {{false, "b"}, {true, "a"}}, false, "", true},
        {"the current scene without deleting", {{false, "a"}}, true, "a", false},
    };
    for (const auto& c : cases) {
        // Only these two fields are reset between cases; deleteOldScene carries over. In every
        // case the expected delete flag is the flag of its last request, even when that request
        // cancelled the switch.
        game.switchingScene = false;
        game.newSceneKey = "";
        for (const auto& request : c.requests) game.switchScene(request.first, request.second);
        EXPECT_EQ(game.switchingScene, c.switching) << c.name;
        EXPECT_EQ(game.newSceneKey, c.key) << c.name;
        EXPECT_EQ(game.deleteOldScene, c.deleteOld) << c.name;
        EXPECT_EQ(game.scenes.count("nope"), 0u) << c.name << ": the look-up inserted nothing";
    }
}

}  // namespace
