/*
 * Runs the tamboro binary as a child process in a fresh temporary folder and lets a test drive and
 * watch it. The constructor stages the assets and an OpenAL Soft config that records to a WAV
 * file, and start forks and execs with a rebuilt environment and captured output. The waits poll
 * through sample, which stamps each new stdout line and narrows the earliest moment the recording
 * can have begun from the WAV file's size. lineTime and lostClock turn those moments into
 * recording seconds, while frameStarts and framesSteady read the frame log that the preloaded
 * library writes.
 */
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velk::test {

namespace {

const std::string PROGRAM = VELK_BINARY_DIR "/tamboro";

// Counts newline characters only, so an unfinished last line is not counted: "a\nb" gives 1.
size_t countLines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

double secondsSince(ProgramRun::Clock::time_point from) {
    return std::chrono::duration<double>(ProgramRun::Clock::now() - from).count();
}

}  // namespace

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

ProgramRun::ProgramRun() {
    namespace fs = std::filesystem;
    // Only the assets folder is copied into the run folder.
    fs::copy(fs::path(VELK_RUNTIME_DIR) / "assets", fs::path(run.path()) / "assets", fs::copy_options::recursive);
    // Everything played, as the device mixes it: no dithering or limiter to disturb the
    // levels, the period left at its default.
    writeWholeFile(run.file("alsoft.conf"),
                   "[general]\ndrivers = wave\nfrequency = 44100\nchannels = mono\nsample-type = int16\n"
                   "dither = false\noutput-limiter = false\n[wave]\nfile = " +
                       recordingPath() + "\n");
}

ProgramRun::~ProgramRun() {
    if (pid > 0) {
        // SIGKILL cannot be caught, and the blocking waitpid then reaps the child so no zombie is
        // left behind.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

void ProgramRun::start(const std::string& displayName) {
    display = displayName;
    std::vector<std::string> env;
    // Copies the parent's environment but drops DISPLAY, ALSOFT_* and, when frames are logged,
    // LD_PRELOAD, so that each of these is set exactly once below.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // OpenAL Soft's own variables would override the config.
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("ALSOFT_", 0) == 0) continue;
        if (framesLogged && entry.rfind("LD_PRELOAD=", 0) == 0) continue;
        env.push_back(entry);
    }
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    env.push_back("ALSOFT_CONF=" + run.file("alsoft.conf"));
    if (framesLogged) {
        env.push_back(std::string("LD_PRELOAD=") + VELK_FRAMELOG_LIBRARY);
        env.push_back("VELK_FRAMELOG=" + run.file("frames.txt"));
    }
    std::vector<char*> envp;
    // envp points into env's strings, which are not resized after this, so the pointers stay valid
    // through execve.
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string outPath = run.file("stdout.txt");
    const std::string errPath = run.file("stderr.txt");

    // Paths and envp are built before the fork, so the child only opens, redirects and execs.
    pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        // Any setup failure ends the child with 127, which waitForExit reports as that status.
        if (out < 0 || err < 0 || in < 0 || chdir(run.path().c_str()) != 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        char* argv[] = {const_cast<char*>(PROGRAM.c_str()), nullptr};
        execve(PROGRAM.c_str(), argv, envp.data());
        _exit(127);
    }
    ASSERT_GT(pid, 0) << "fork failed";
}

std::string ProgramRun::out() const { return readWholeFile(run.file("stdout.txt")); }

std::string ProgramRun::err() const { return readWholeFile(run.file("stderr.txt")); }

void ProgramRun::sample() {
    const size_t have = countLines(out());
    while (lineSeen.size() < have) lineSeen.push_back(Clock::now());
    // The file holds at most what the device mixed until now: the recording began at
    // least that long ago. The earliest such moment over all samples is the best bound.
    struct stat info {};
    if (stat(recordingPath().c_str(), &info) != 0) return;
    const double seconds = recordedSeconds();
    // With 2.0 s recorded at 10.0 s, begun is 8.0; a later sample with 3.1 s recorded at 11.0 s
    // gives 7.9, which replaces it.
    const auto begun = Clock::now() - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    if (!recordingStartKnown || begun < recordingStart) recordingStart = begun;
    recordingStartKnown = true;
}

void ProgramRun::idle(double seconds) const {
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    do {
        // idle is const, but sample must update lineSeen and recordingStart. The do-while samples
        // at least once, even for 0 s.
        const_cast<ProgramRun*>(this)->sample();
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    } while (Clock::now() < until);
}

bool ProgramRun::waitForLines(size_t lines, double timeoutSeconds) {
    const auto from = Clock::now();
    while (true) {
        sample();
        const size_t have = lineSeen.size();
        if (have >= lines) return true;
        if (secondsSince(from) > timeoutSeconds) return false;
        // Once waitpid has reaped the child, pid is set to -1 so later waits and the destructor
        // leave it alone. Output is re-counted directly because the final lines may not have been
        // sampled.
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return countLines(out()) >= lines;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
}

int ProgramRun::waitForExit(double timeoutSeconds) {
    if (pid <= 0) return -1;
    const auto from = Clock::now();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (secondsSince(from) > timeoutSeconds) {
            ADD_FAILURE() << "the program did not end within " << timeoutSeconds << " s: killed";
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
            return -1;
        }
        pause(0.01);
    }
    pid = -1;
    // A child killed by a signal has no exit status, so it gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ProgramRun::waitForWindow(double timeoutSeconds) {
    const auto from = Clock::now();
    const std::string listing = run.file("window.txt");
    while (secondsSince(from) < timeoutSeconds) {
        const std::string command = "DISPLAY=" + display + " xdotool search --onlyvisible --name '^Tamboro$' > '" +
                                    listing + "' 2>/dev/null";
        // xdotool exits non-zero when no window matches; on a match, the first listed id is taken.
        if (std::system(command.c_str()) == 0) {
            std::string id = readWholeFile(listing);
            id = id.substr(0, id.find('\n'));
            if (!id.empty()) return id;
        }
        // A program that has ended can no longer show its window, so the wait stops early.
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return "";
        }
        pause(0.05);
    }
    return "";
}

void ProgramRun::xdotool(const std::string& args) const {
    const std::string command = "DISPLAY=" + display + " xdotool " + args;
    // std::system returns 0 only when the shell and xdotool both exit with 0.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

void ProgramRun::type(const std::string& key) const {
    xdotool("key " + key);
    idle(0.2);
}

void ProgramRun::press(const std::string& key) const {
    xdotool("keydown " + key);
    idle(0.12);
    xdotool("keyup " + key);
    idle(0.2);
}

void ProgramRun::moveBy(int dx, int dy, int windowWidth, int windowHeight) const {
    // The pointer is put back into the window's centre after every frame: steps that
    // do not reach the window's edge from there arrive whole.
    const int stepX = windowWidth / 2 - 20;
    const int stepY = windowHeight / 2 - 20;
    while (dx != 0 || dy != 0) {
        const int x = std::clamp(dx, -stepX, stepX);
        const int y = std::clamp(dy, -stepY, stepY);
        xdotool("mousemove_relative -- " + std::to_string(x) + " " + std::to_string(y));
        dx -= x;
        dy -= y;
        // Each step waits 0.05 s so the engine has frames in which to recentre the pointer.
        idle(0.05);
    }
}

void ProgramRun::moveTo(int x, int y, int windowWidth, int windowHeight) const {
    // Far past the lower-left corner: the engine keeps its cursor inside the window.
    moveBy(-2 * windowWidth, 2 * windowHeight, windowWidth, windowHeight);
    // Screen y grows downward, the interface's upward.
    moveBy(x, -y, windowWidth, windowHeight);
    idle(0.15);
}

void ProgramRun::click() const {
    xdotool("mousedown 1");
    idle(0.15);
    xdotool("mouseup 1");
    idle(0.2);
}

double ProgramRun::recordedSeconds() const {
    struct stat info {};
    if (stat(recordingPath().c_str(), &info) != 0) return 0.0;
    // Two bytes per mono 16-bit frame; the header is a few dozen bytes.
    return static_cast<double>(info.st_size / 2) / RATE;
}

double ProgramRun::lineTime(size_t line) const {
    // Returns -1 both for a line not seen yet and when no sample has found the recording file.
    if (line >= lineSeen.size() || !recordingStartKnown) return -1.0;
    return std::chrono::duration<double>(lineSeen[line] - recordingStart).count();
}

namespace {

// The engine's step at its default of 60 a second.
constexpr double FRAME = 1.0 / 60.0;

// What the frames beginning within [from, to) lost, each against the frame before it.
double lostBetween(const std::vector<ProgramRun::Clock::time_point>& starts, ProgramRun::Clock::time_point from,
                   ProgramRun::Clock::time_point to) {
    double lost = 0.0;
    for (size_t i = 1; i < starts.size(); ++i) {
        if (starts[i] < from || starts[i] >= to) continue;
        // A 0.05 s gap loses 0.05 − 0.0167 ≈ 0.033 s, while a gap shorter than FRAME loses
        // nothing. The first frame has no predecessor and is skipped.
        lost += std::max(0.0, std::chrono::duration<double>(starts[i] - starts[i - 1]).count() - FRAME);
    }
    return lost;
}

ProgramRun::Clock::duration toDuration(double seconds) {
    return std::chrono::duration_cast<ProgramRun::Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

std::vector<ProgramRun::Clock::time_point> ProgramRun::frameStarts() const {
    std::vector<Clock::time_point> starts;
    std::istringstream in(readWholeFile(run.file("frames.txt")));
    long long seconds = 0;
    char point = 0;
    std::string nanoseconds;
    while (in >> seconds >> point >> nanoseconds) {
        // A line still being written is incomplete: it ends the log for now.
        if (point != '.' || nanoseconds.size() != 9) break;
        starts.push_back(Clock::time_point(std::chrono::seconds(seconds) + std::chrono::nanoseconds(std::stoll(nanoseconds))));
    }
    return starts;
}

bool framesSteady(const std::vector<ProgramRun::Clock::time_point>& starts, ProgramRun::Clock::time_point now,
                  double seconds) {
    const auto since = now - toDuration(seconds);
    // The log must begin strictly before the window it judges. Frames from 1.5 s with now at 3.0 s
    // and 2 s asked for give since = 1.0 s, which fails this test.
    if (starts.empty() || !(starts.front() < since)) return false;
    // The next frame, not begun yet, has lost already what it waits beyond one step: a
    // program that stalls or ends does not keep its pace.
    const double waiting = std::chrono::duration<double>(now - starts.back()).count() - FRAME;
    // Over 2 s the limit is 0.2 s. At 50 frames a second, 100 frames lose about 0.0033 s each,
    // 0.33 s in all, so the run is not steady. With no frame in the last second, waiting alone is
    // about 0.98 s.
    return lostBetween(starts, since, now + toDuration(1.0)) + std::max(0.0, waiting) < 0.1 * seconds;
}

bool ProgramRun::waitForSteadyFrames(double seconds, double timeoutSeconds) {
    const auto from = Clock::now();
    while (secondsSince(from) < timeoutSeconds) {
        // Idling between checks keeps stamping output lines and narrowing the recording start
        // while the wait goes on.
        idle(0.25);
        const std::vector<Clock::time_point> starts = frameStarts();
        if (framesSteady(starts, Clock::now(), seconds)) return true;
    }
    return false;
}

std::function<double(double, double)> ProgramRun::lostClock() const {
    // Without a known recording start, recording seconds cannot be mapped to frames, so every span
    // reports 0 lost.
    if (!recordingStartKnown) return [](double, double) { return 0.0; };
    // The frame starts are read once, at this call; frames logged afterwards are not seen by the
    // returned function.
    return [starts = frameStarts(), begun = recordingStart](double from, double to) {
        return lostBetween(starts, begun + toDuration(from), begun + toDuration(to));
    };
}

}  // namespace velk::test
