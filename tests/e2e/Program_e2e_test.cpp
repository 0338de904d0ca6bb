// The real program, run as a player runs it. Start-up failures end with their status
// before the first frame. One session drives the whole screen with xdotool: digits,
// Space, Backspace, both buttons, the tempo slider dragged to both ends, F12 and Escape;
// standard output must be exactly the printed loads, standard error empty, the status 0;
// the recording must hold every note of every loaded bar at its time and volume, and
// the screenshot must be the window as drawn.
#include "DrumRecording.h"
#include "ProgramRun.h"

#include "audio/AudioTestSupport.h"
#include "support/PrivateDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace velk::test;

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The session starts once the logged frames keep their pace; a log too short, frames
// losing time, or a program that stopped logging (stalled or gone) must not count.
TEST(ProgramFrames, SteadyOnlyWhileTheFramesKeepTheirPace) {
    using Clock = ProgramRun::Clock;
    const Clock::time_point t0{std::chrono::seconds(1000)};
    auto at = [&](double seconds) {
        return t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    // Frames every `step` seconds from `from` to `to`.
    auto frames = [&](double from, double to, double step) {
        std::vector<Clock::time_point> starts;
        for (double t = from; t < to - 1e-9; t += step) starts.push_back(at(t));
        return starts;
    };
    const double frame = 1.0 / 60.0;
    const struct {
        const char* name;
        std::vector<Clock::time_point> starts;
        double now;
        bool steady;
    } table[] = {
        {"no frames", {}, 5.0, false},
        {"one frame", {at(0.0)}, 5.0, false},
        {"three seconds at 60 a second", frames(0.0, 3.0, frame), 3.0, true},
        {"less than the span asked for", frames(1.5, 3.0, frame), 3.0, false},
        {"three seconds at 50 a second", frames(0.0, 3.0, 0.02), 3.0, false},
        {"a second's stall among them", [&] {
             auto starts = frames(0.0, 1.5, frame);
             for (const auto& t : frames(2.5, 3.0, frame)) starts.push_back(t);
             return starts;
         }(), 3.0, false},
        {"no frame for the last second", frames(0.0, 3.0, frame), 4.0, false},
        {"a frame still to come, on time", frames(0.0, 3.0, frame), 3.0 + frame, true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(framesSteady(row.starts, at(row.now), 2.0), row.steady);
    }
}

// Each row ends before the window can be used: its status, standard error and the
// configuration it leaves behind.
TEST(ProgramStartUp, FailuresBeforeTheFirstFrame) {
    const char* const defaults =
        "{\n\t\"fps\" : 60.0,\n\t\"fullscreen\" : false,\n\t\"resolution\" : \n\t{\n"
        "\t\t\"x\" : 1152,\n\t\t\"y\" : 921\n\t}\n}";
    enum Display { NONE, NORMAL, NO_GLX };
    const struct {
        const char* name;
        Display display;
        const char* config;  // null: no config file
        int status;
        std::string err;
        std::string configAfter;
    } table[] = {
        {"no display", NONE, R"({"resolution": {"x": 320, "y": 240}})", 1,
         "X11: The DISPLAY environment variable is missing\n", R"({"resolution": {"x": 320, "y": 240}})"},
        {"a resolution of 0", NORMAL, R"({"resolution": {"x": 0, "y": 0}})", 2,
         "Invalid window size 0x0\nfatal: some sort of window error?\n", R"({"resolution": {"x": 0, "y": 0}})"},
        // GLFW itself would abort on a negative size.
        {"a negative height", NORMAL, R"({"resolution": {"x": 100, "y": -5}})", 2,
         "Negative window size 100x-5\nfatal: some sort of window error?\n", R"({"resolution": {"x": 100, "y": -5}})"},
        // Refused before the window is created: creating it ended the program inside the
        // window system. 16384 a side is what llvmpipe can draw.
        {"a window larger than the renderer can hold", NORMAL, R"({"resolution": {"x": 100000, "y": 100000}})", 2,
         "fatal: Window size 100000x100000 is larger than the renderer can hold (at most 16384x16384)\n",
         R"({"resolution": {"x": 100000, "y": 100000}})"},
        // A display without GL: the window cannot open, but the configuration, missing
        // before, is already written with the monitor's defaults (90 % of 1280 x 1024).
        {"no config and no window", NO_GLX, nullptr, 2,
         "GLX: GLX extension not found\nfatal: some sort of window error?\n", defaults},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        PrivateDisplay display(row.display == NO_GLX ? "-extension GLX" : "");
        ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
        ProgramRun run;
        if (row.config != nullptr) {
            fs::create_directory(run.file("data"));
            writeWholeFile(run.file("data/config.json"), row.config);
        }
        run.start(row.display == NONE ? "" : display.name());
        EXPECT_EQ(run.waitForExit(30.0), row.status);
        EXPECT_EQ(run.err(), row.err);
        EXPECT_EQ(run.out(), "");
        // The folders come first, before anything can fail.
        EXPECT_TRUE(fs::is_directory(run.file("data/screenshots")));
        EXPECT_TRUE(fs::is_directory(run.file("data/images")));
        EXPECT_EQ(readWholeFile(run.file("data/config.json")), row.configAfter);
    }
}


// A screenshot as saved by F12: 32-bit pixels, bottom row first.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::string pixels;  // blue, green, red, alpha
    // Channel values of the pixel at x, y counted from the bottom.
    int blue(int x, int y) const { return byte(x, y, 0); }
    int green(int x, int y) const { return byte(x, y, 1); }
    int red(int x, int y) const { return byte(x, y, 2); }
    bool is(int x, int y, int r, int g, int b) const { return red(x, y) == r && green(x, y) == g && blue(x, y) == b; }
    int byte(int x, int y, int c) const {
        return static_cast<unsigned char>(pixels[(static_cast<size_t>(y) * width + x) * 4 + c]);
    }
};

// Reads a screenshot, checking the header byte for byte.
Screenshot readScreenshot(const std::string& path) {
    const std::string file = readWholeFile(path);
    Screenshot shot;
    if (file.size() < 18) {
        ADD_FAILURE() << path << " is too short";
        return shot;
    }
    auto u16 = [&](size_t at) { return static_cast<unsigned char>(file[at]) | static_cast<unsigned char>(file[at + 1]) << 8; };
    const std::string header = file.substr(0, 12);
    EXPECT_EQ(header, std::string("\0\0\2\0\0\0\0\0\0\0\0\0", 12)) << "true colour, no colour map, origin 0, 0";
    shot.width = u16(12);
    shot.height = u16(14);
    EXPECT_EQ(static_cast<int>(file[16]), 32);
    EXPECT_EQ(static_cast<int>(file[17]), 8) << "8 alpha bits, origin at the lower left";
    EXPECT_EQ(file.size(), 18 + static_cast<size_t>(shot.width) * shot.height * 4) << "no footer";
    shot.pixels = file.substr(18);
    if (shot.pixels.size() != static_cast<size_t>(shot.width) * shot.height * 4) shot.width = shot.height = 0;
    return shot;
}

struct Box {
    int left = 0, bottom = 0, right = -1, top = -1;  // inclusive
    int width() const { return right - left + 1; }
    int height() const { return top - bottom + 1; }
    int centreX() const { return (left + right) / 2; }
    int centreY() const { return (bottom + top) / 2; }
};

// Connected areas of one exact colour, at least minWidth by minHeight, left to right.
std::vector<Box> areasOf(const Screenshot& shot, int r, int g, int b, int minWidth, int minHeight) {
    std::vector<char> seen(static_cast<size_t>(shot.width) * shot.height, 0);
    std::vector<Box> boxes;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (seen[static_cast<size_t>(y) * shot.width + x] || !shot.is(x, y, r, g, b)) continue;
            Box box{x, y, x, y};
            std::vector<std::pair<int, int>> todo{{x, y}};
            seen[static_cast<size_t>(y) * shot.width + x] = 1;
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                box.left = std::min(box.left, px);
                box.right = std::max(box.right, px);
                box.bottom = std::min(box.bottom, py);
                box.top = std::max(box.top, py);
                const int near[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
                for (const auto& n : near) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= shot.width || n[1] >= shot.height) continue;
                    char& mark = seen[static_cast<size_t>(n[1]) * shot.width + n[0]];
                    if (mark || !shot.is(n[0], n[1], r, g, b)) continue;
                    mark = 1;
                    todo.push_back({n[0], n[1]});
                }
            }
            if (box.width() >= minWidth && box.height() >= minHeight) boxes.push_back(box);
        }
    }
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
    return boxes;
}

// The newest screenshot's path once there are `count` of them ("" after the timeout).
std::string waitForScreenshot(const ProgramRun& run, size_t count) {
    for (int i = 0; i < 200; ++i) {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(run.file("data/screenshots"))) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        if (files.size() >= count) return files.back();
        pause(0.02);
    }
    return "";
}

TEST(ProgramSession, APlayerDrivesTheWholeScreen) {
#ifdef VELK_SANITIZED
    // The sanitizers slow every frame past 1/60 s: the program then cannot keep time.
    GTEST_SKIP() << "a real-time session: run in the normal build";
#endif
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    ProgramRun run;
    // No configuration: the program writes its defaults and opens a window of 90 % of
    // the virtual screen.
    const int width = 1152;
    const int height = 921;
    run.logFrames();
    run.start(display.name());
    ASSERT_NE(run.waitForWindow(20.0), "") << run.err();
    std::string expected = loadOutput(0, 120.f);
    std::vector<size_t> loadLines{0};
    std::vector<std::pair<unsigned, float>> loads{{0u, 120.f}};
    ASSERT_TRUE(run.waitForLines(6, 20.0)) << run.out() << run.err();
    // The software renderer compiles what it draws on first use, which makes the first
    // frames slow (for many seconds on a busy machine): the player starts once the
    // program keeps its pace.
    ASSERT_TRUE(run.waitForSteadyFrames(2.0, 120.0))
        << "the frames never kept to 60 a second (" << run.frameStarts().size() << " logged)";
    // Waits for one more load's six lines.
    auto loaded = [&](unsigned seed, float bpm) {
        loads.push_back({seed, bpm});
        loadLines.push_back(loadLines.size() * 6);
        expected += loadOutput(seed, bpm);
        EXPECT_TRUE(run.waitForLines(loadLines.back() + 6, 10.0)) << "no load of seed " << seed << ":\n" << run.out();
    };

    // Typed digits count on release; Space loads the text "042", seed 42.
    run.type("4");
    run.type("2");
    run.press("space");
    loaded(42, 120.f);
    run.idle(6.5);  // three bars
    // Backspace takes the 2 off.
    run.press("BackSpace");
    run.press("space");
    loaded(4, 120.f);
    run.idle(1.0);
    // The screen as drawn, to find the controls in.
    run.press("F12");
    const std::string firstShot = waitForScreenshot(run, 1);
    ASSERT_NE(firstShot, "");
    const Screenshot screen = readScreenshot(firstShot);
    ASSERT_EQ(screen.width, width);
    ASSERT_EQ(screen.height, height);
    // The tempo slider: the only black bar; the buttons: the white areas below it.
    const std::vector<Box> black = areasOf(screen, 0, 0, 0, 100, 5);
    ASSERT_EQ(black.size(), 1u);
    const Box tempo = black.front();
    std::vector<Box> buttons;
    for (const Box& box : areasOf(screen, 255, 255, 255, 40, 20)) {
        if (box.top < tempo.bottom) buttons.push_back(box);
    }
    ASSERT_EQ(buttons.size(), 2u) << "\"Random Seed\" and \"Load Seed\"";

    // The buttons: the standard generator seeded with 250 gives 1220476522, then 517681369.
    // Each load here plays a bar that differs from the one before it.
    run.moveTo(buttons[0].centreX(), buttons[0].centreY(), width, height);
    run.click();
    loaded(1220476522u, 120.f);
    run.press("BackSpace");
    run.moveTo(buttons[1].centreX(), buttons[1].centreY(), width, height);
    run.click();
    loaded(122047652u, 120.f);
    run.moveTo(buttons[0].centreX(), buttons[0].centreY(), width, height);
    run.click();
    loaded(517681369u, 120.f);
    // 5176813699 would exceed 4294967295: the 9 is refused, so Backspace takes the last
    // digit of the drawn seed.
    run.type("9");
    run.press("BackSpace");
    run.press("space");
    loaded(51768136u, 120.f);
    run.idle(1.0);
    // The tempo slider dragged past its left end, then past its right end.
    run.moveTo(tempo.right - 3, tempo.centreY(), width, height);
    run.xdotool("mousedown 1");
    run.idle(0.2);
    run.moveBy(-2 * width, 0, width, height);
    run.idle(0.1);
    run.xdotool("mouseup 1");
    run.idle(0.2);
    run.press("space");
    loaded(51768136u, 30.f);
    run.idle(1.0);
    run.moveTo(tempo.left + 3, tempo.centreY(), width, height);
    run.xdotool("mousedown 1");
    run.idle(0.2);
    run.moveBy(2 * width, 0, width, height);
    run.idle(0.1);
    run.xdotool("mouseup 1");
    run.idle(0.2);
    run.press("space");
    loaded(51768136u, 240.f);
    run.idle(3.5);  // three bars

    // The recording is analysed up to here: saving a screenshot holds up a frame.
    const double end = run.recordedSeconds();
    run.press("F12");
    const std::string lastShot = waitForScreenshot(run, 2);
    run.press("Escape");
    EXPECT_EQ(run.waitForExit(20.0), 0);
    EXPECT_EQ(run.out(), expected);
    EXPECT_EQ(run.err(), "");

    // The recording: every note of every load where its frame puts it, at its volume.
    const WavData recording = readSound(run.recordingPath());
    ASSERT_EQ(recording.channels, 1);
    ASSERT_EQ(recording.sampleRate, ProgramRun::RATE);
    std::array<std::vector<short>, 3> samples;
    const char* const files[] = {"snare.wav", "kick.wav", "ride.wav"};
    for (int d = 0; d < 3; ++d) samples[d] = readSound(run.file(std::string("assets/audio/") + files[d])).items;
    const std::vector<std::string> lines = splitLines(expected);
    std::vector<PlayedBar> played;
    for (size_t l = 0; l < loads.size(); ++l) {
        PlayedBar bar;
        ASSERT_TRUE(parsePrintedBar(lines, loadLines[l], bar.bar));
        bar.seenAt = run.lineTime(loadLines[l] + 5);
        played.push_back(bar);
    }
    AnalysisSettings settings;
    const auto lost = run.lostClock();
    settings.lost = lost;
    const Analysis analysis = analyseRecording(recording.items, samples, played, end, settings);
    for (const std::string& problem : analysis.problems) ADD_FAILURE() << problem;
    // Everything heard is the drums' samples placed at their notes: nothing else, no
    // fade of a restarted drum, no ghost of a rest.
    EXPECT_LT(analysis.residualEnergy, 1e-4 * analysis.energy);
    ASSERT_EQ(analysis.loads.size(), played.size());
    for (size_t l = 0; l < played.size(); ++l) {
        SCOPED_TRACE("load " + std::to_string(l) + " of seed " + std::to_string(loads[l].first));
        const auto& notes = analysis.loads[l];
        EXPECT_GE(notes.size(), 1u) << "a load's notes are heard until the next load";
        // On time: a note sounds in the first frame whose clock has reached it, and the
        // device mixes it within one period and its wake-up step (half a period) after
        // that frame: `lateness`, 51.5 ms in all. The engine's clock counts a frame slower
        // than 1/60 s as 1/60 s, so every note after such a frame comes later by what the
        // frame lost. Against the load's first note heard, each later one is therefore late
        // by what the frames in between lost (taken from the frame log over a span a
        // little shorter and a little longer than theirs), give or take `lateness`. So the
        // bar's period is its printed duration on the program's own clock, with no drift.
        std::vector<const FoundNote*> byOnset;
        for (const FoundNote& note : notes) {
            // Each hit at its volume relative to a full hit; a rest at 0.
            EXPECT_NEAR(note.gain / analysis.fullHit[note.drum], note.volume, 0.005)
                << "drum " << note.drum << " at " << note.barTime << " s";
            EXPECT_LT(note.residual30ms, 1e-4) << "drum " << note.drum << " at " << note.barTime << " s";
            byOnset.push_back(&note);
        }
        if (byOnset.empty()) continue;
        std::sort(byOnset.begin(), byOnset.end(), [](const FoundNote* a, const FoundNote* b) { return a->onset < b->onset; });
        const double window = settings.lateness();
        auto seconds = [](const FoundNote* note) { return static_cast<double>(note->onset) / ProgramRun::RATE; };
        const FoundNote* first = byOnset.front();
        const double firstLate = seconds(first) - first->barTime;
        double worst = 0.0;
        for (const FoundNote* note : byOnset) {
            const double late = seconds(note) - note->barTime - firstLate;
            const double lostLeast = lost(seconds(first) + window, seconds(note) - window);
            const double lostMost = lost(seconds(first) - window, seconds(note) + window);
            const double off = std::max(lostLeast - late, late - lostMost);
            worst = std::max(worst, off);
            EXPECT_LE(off, window) << "drum " << note->drum << " at " << note->barTime << " s of the bar: " << 1000.0 * late
                                   << " ms later than the first note, the frames lost " << 1000.0 * lostLeast << " to "
                                   << 1000.0 * lostMost << " ms";
        }
        const FoundNote* last = byOnset.back();
        std::printf("load %zu (seed %u at %g bpm): %zu notes over %.1f s, the last %.1f ms later than the first, the "
                    "frames lost %.1f ms, at most %.1f ms off\n",
                    l, loads[l].first, loads[l].second, notes.size(), last->barTime - first->barTime,
                    1000.0 * (seconds(last) - last->barTime - firstLate),
                    1000.0 * lost(seconds(first), seconds(last)), 1000.0 * worst);
    }
    if (std::getenv("E2E_DEBUG")) {
        for (size_t l = 0; l < analysis.loads.size(); ++l) {
            for (const FoundNote& n : analysis.loads[l]) {
                std::printf("  load %zu drum %d pass %d note %d at %.4f s, volume %.2f: onset %.4f s, gain %.4f\n", l,
                            n.drum, n.pass, n.index, n.barTime, n.volume, n.onset / 44100.0, n.gain);
            }
        }
    }

    // The screenshot: the window as drawn, bottom row first: the pink clear colour in
    // its corners, dark-grey text, the buttons below the tempo slider.
    const Screenshot last = readScreenshot(lastShot);
    ASSERT_EQ(last.width, width);
    ASSERT_EQ(last.height, height);
    for (const auto& corner : {std::pair{0, 0}, std::pair{width - 1, 0}, std::pair{0, height - 1},
                               std::pair{width - 1, height - 1}}) {
        EXPECT_TRUE(last.is(corner.first, corner.second, 254, 190, 223)) << corner.first << ", " << corner.second;
        EXPECT_EQ(last.byte(corner.first, corner.second, 3), 255);
    }
    size_t grey = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) grey += last.is(x, y, 56, 56, 56) ? 1 : 0;
    }
    EXPECT_GT(grey, 200u) << "dark-grey text";
    // The tempo slider, dragged to its maximum, is all fill: a long white bar.
    std::vector<Box> bars;
    std::vector<Box> lower;
    for (const Box& box : areasOf(last, 255, 255, 255, 40, 5)) (box.height() < 20 ? bars : lower).push_back(box);
    ASSERT_EQ(bars.size(), 1u);
    lower.erase(std::remove_if(lower.begin(), lower.end(), [&](const Box& b) { return b.top >= bars.front().bottom; }),
                lower.end());
    EXPECT_EQ(lower.size(), 2u) << "the buttons lie below the tempo slider: the rows run bottom up";
}

}  // namespace
