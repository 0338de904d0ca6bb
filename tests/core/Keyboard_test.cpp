/*
 * Drives the keyboard singleton through its key callback, the way the window's event poll would,
 * and checks what the held, just-pressed and just-released queries report after each simulated
 * frame. SetUp assigns a fresh Keyboard over the singleton, and the table test resets it again
 * before each case so keys never leak between cases. Between frames, clearFrame empties only the
 * per-frame edge sets, as the main loop does, while keysDown carries over. Modifier flags are
 * checked per event in a separate table.
 */
#include "engine/core/Keyboard.h"
#include "support/TestSupport.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The only key the frame table sends events for; every other key, such as B, must read as up
// throughout.
constexpr int KEY_A = GLFW_KEY_A;

struct KeyEvent {
    int action;
    int mods;
};

// The state of one key after a frame's poll.
struct Seen {
    // down reads keysDown, which persists across frames; justDown and justUp are the edges
    // recorded since the last clearFrame.
    bool down, justDown, justUp;
};

struct KeyCase {
    const char* name;
    std::vector<std::vector<KeyEvent>> frames;  // the events of each poll
    std::vector<Seen> after;                    // what the key reads after each poll
};

class KeyboardTest : public ::testing::Test {
protected:
    // Assigning a default Keyboard over the singleton drops any keys, edges and modifiers left
    // behind by an earlier test.
    void SetUp() override { *Keyboard::getInstance() = Keyboard(); }
    velk::test::ScopedEngineState engineState;
    // What the main loop does after every frame.
    static void clearFrame() {
        // keysDown is deliberately kept, so a held key stays down in a frame with no events, as in
        // the second case's third frame.
        Keyboard::getInstance()->justDown.clear();
        Keyboard::getInstance()->justUp.clear();
    }
};

TEST_F(KeyboardTest, PressesReleasesAndRepeatsAcrossFrames) {
    // The cases pin the callback's rules. A release erases a just-down edge from the same frame,
    // so a press and release in one poll leave only justUp. A press does not erase an earlier
    // just-up, so a release and then a press report both edges. A repeat changes nothing.
    const KeyCase cases[] = {
        {"press and release in one poll leave only the release",
         {{{GLFW_PRESS, 0}, {GLFW_RELEASE, 0}}},
         {{false, false, true}}},
        {"a held key is down every frame, just down only in the first; repeats add nothing",
         {{{GLFW_PRESS, 0}}, {{GLFW_REPEAT, 0}}, {}, {{GLFW_RELEASE, 0}}, {}},
         {{true, true, false}, {true, false, false}, {true, false, false}, {false, false, true},
          {false, false, false}}},
        {"release then press again in one poll: both edges and held",
         {{{GLFW_PRESS, 0}}, {{GLFW_RELEASE, 0}, {GLFW_PRESS, 0}}},
         {{true, true, false}, {true, true, true}}},
        {"a release without a press",
         {{{GLFW_RELEASE, 0}}},
         {{false, false, true}}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        *Keyboard::getInstance() = Keyboard();
        // Guards the indexing below: every frame needs an expected reading, or after[f] would run
        // past the end.
        ASSERT_EQ(c.frames.size(), c.after.size());
        for (size_t f = 0; f < c.frames.size(); ++f) {
            // The window is passed as null, so the callback must handle key events without using
            // it.
            for (const KeyEvent& e : c.frames[f]) velk::keyCallback(nullptr, KEY_A, 38, e.action, e.mods);
            const Keyboard* k = Keyboard::getInstance();
            EXPECT_EQ(k->keyDown(KEY_A), c.after[f].down) << "frame " << f;
            EXPECT_EQ(k->keyJustDown(KEY_A), c.after[f].justDown) << "frame " << f;
            EXPECT_EQ(k->keyJustUp(KEY_A), c.after[f].justUp) << "frame " << f;
            // B never receives an event; this checks that events for A do not mark other keys
            // down.
            EXPECT_FALSE(k->keyDown(GLFW_KEY_B)) << "frame " << f;
            clearFrame();
        }
    }
}

// Every action overwrites all four modifier flags from that event's mods, releases and repeats
// included. The caps lock bit has no flag of its own and sets none of the others, and a final
// release with no mods clears them all.
TEST_F(KeyboardTest, ModifiersComeFromEveryKeyEvent) {
    const struct {
        int action;
        int mods;
        bool shift, control, alt, super;
    } table[] = {
        {GLFW_PRESS, GLFW_MOD_SHIFT | GLFW_MOD_CONTROL, true, true, false, false},
        {GLFW_REPEAT, GLFW_MOD_ALT | GLFW_MOD_SUPER, false, false, true, true},
        {GLFW_RELEASE, GLFW_MOD_SHIFT | GLFW_MOD_CONTROL, true, true, false, false},
        {GLFW_REPEAT, GLFW_MOD_CONTROL | GLFW_MOD_CAPS_LOCK, false, true, false, false},
        {GLFW_RELEASE, 0, false, false, false, false},
    };
    Keyboard* k = Keyboard::getInstance();
    for (const auto& row : table) {
        velk::keyCallback(nullptr, KEY_A, 38, row.action, row.mods);
        EXPECT_EQ(k->shift, row.shift) << "action " << row.action << " mods " << row.mods;
        EXPECT_EQ(k->control, row.control) << "action " << row.action << " mods " << row.mods;
        EXPECT_EQ(k->alt, row.alt) << "action " << row.action << " mods " << row.mods;
        EXPECT_EQ(k->super, row.super) << "action " << row.action << " mods " << row.mods;
    }
}

// UP is pressed and released while F12 is only pressed. No clearFrame runs, so UP keeps its
// just-up edge, but only F12 remains in keysDown.
TEST_F(KeyboardTest, KeysAreTrackedSeparately) {
    velk::keyCallback(nullptr, GLFW_KEY_UP, 111, GLFW_PRESS, 0);
    velk::keyCallback(nullptr, GLFW_KEY_F12, 96, GLFW_PRESS, 0);
    velk::keyCallback(nullptr, GLFW_KEY_UP, 111, GLFW_RELEASE, 0);
    const Keyboard* k = Keyboard::getInstance();
    EXPECT_TRUE(k->keyJustDown(GLFW_KEY_F12));
    EXPECT_TRUE(k->keyDown(GLFW_KEY_F12));
    EXPECT_FALSE(k->keyJustUp(GLFW_KEY_F12));
    EXPECT_TRUE(k->keyJustUp(GLFW_KEY_UP));
    EXPECT_FALSE(k->keyDown(GLFW_KEY_UP));
    EXPECT_EQ(k->keysDown.size(), 1u);
}

}  // namespace
