// ProgramRun.h: the real tamboro program run as a player runs it, for the end-to-end
// tests: in a fresh copy of the staged run-time folder, on the display given (or none),
// with an OpenAL Soft config of its own that records everything played into a WAV file
// (wave backend, 44100 Hz mono 16-bit, no dithering, no limiter, the default mixing
// period), its standard output and error captured in files. Input goes through xdotool
// as a player's would. Depends on the build's tamboro binary and run-time folder, and on
// xdotool and libsndfile.
#pragma once

#include "support/TestSupport.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace velk::test {

class ProgramRun {
public:
    using Clock = std::chrono::steady_clock;

    // Mixing period of the recording device: OpenAL Soft's default.
    static constexpr int PERIOD = 1024;
    static constexpr int RATE = 44100;

    // Copies the run-time folder (without its data/) and writes the sound config.
    ProgramRun();
    // Kills the program if it still runs.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The copy: the program's working folder.
    const std::string& folder() const { return run.path(); }
    std::string file(const std::string& name) const { return run.file(name); }
    std::string recordingPath() const { return run.file("recording.wav"); }

    // Starts the program on display (":N"), or with no DISPLAY at all when empty.
    void start(const std::string& display);
    // Before start: log when each of the program's frames begins (a library preloaded
    // into it notes every poll of its window events, which the engine does once per
    // frame right after reading its clock).
    void logFrames() { framesLogged = true; }
    bool running() const { return pid > 0; }

    // What the program wrote so far.
    std::string out() const;
    std::string err() const;
    // Waits until standard output holds at least `lines` complete lines (true), the
    // program ends or the timeout passes (false).
    bool waitForLines(size_t lines, double timeoutSeconds);
    // Waits for the process to end; kills it after the timeout. Returns its exit status,
    // or -1 when it had to be killed or died of a signal.
    int waitForExit(double timeoutSeconds);
    // Waits until the window titled "Tamboro" exists; returns its id, "" on timeout.
    std::string waitForWindow(double timeoutSeconds);

    // xdotool on the program's display; a failure fails the test.
    void xdotool(const std::string& args) const;
    // A digit or letter typed: press and release at once, then 0.2 s.
    void type(const std::string& key) const;
    // A key that acts on press: down, 0.12 s, up, 0.2 s.
    void press(const std::string& key) const;
    // Moves the pointer to (x, y) in window pixels from the lower left (y up), as the
    // captured cursor understands it: first into the lower-left corner, where the engine
    // stops the cursor, then by relative steps.
    void moveTo(int x, int y, int windowWidth, int windowHeight) const;
    // Relative motion in steps small enough to stay inside the window, one per frame.
    void moveBy(int dx, int dy, int windowWidth, int windowHeight) const;
    // Left button down and, 0.15 s later, up; then 0.2 s.
    void click() const;
    // Waits, noting meanwhile when each output line appears (see lineTime).
    void idle(double seconds) const;

    // Seconds of recording written so far, from the file's size (the backend writes it
    // in real time, a little behind).
    double recordedSeconds() const;
    // The seconds since the recording began at which the program printed its output's
    // `line`-th line (0-based), estimated from when waitForLines saw it and how far the
    // recording had got; -1 when not seen.
    double lineTime(size_t line) const;

    // With logFrames: the steady-clock moments at which the frames began so far.
    std::vector<Clock::time_point> frameStarts() const;
    // Waits until the frames of the last `seconds` lost less than a tenth of that time
    // (see lostClock; while the software renderer compiles what the screen draws, they
    // lose most of it). False after the timeout.
    bool waitForSteadyFrames(double seconds, double timeoutSeconds);
    // From the frames logged so far: the music time that the frames beginning between
    // `from` and `to` seconds of the recording lost. The engine counts a frame longer than
    // 1/60 s as 1/60 s, so each such frame loses what it takes beyond that.
    std::function<double(double from, double to)> lostClock() const;

private:
    void sample();
    TempDir run;
    std::string display;
    pid_t pid = -1;
    bool framesLogged = false;
    // When waitForLines first saw each line, and the earliest moment at which the
    // recording can have begun, from the file's size at every wait.
    std::vector<Clock::time_point> lineSeen;
    Clock::time_point recordingStart{};
    bool recordingStartKnown = false;
};

// Sleeps for the given seconds.
void pause(double seconds);

// Whether the frames that began by `now` kept their pace over its last `seconds`: the
// log reaches back that far, and its frames, with the wait for the one still to come,
// lost less than a tenth of that time (see ProgramRun::lostClock).
bool framesSteady(const std::vector<ProgramRun::Clock::time_point>& starts, ProgramRun::Clock::time_point now,
                  double seconds);

}  // namespace velk::test
