// DrumRecording.h: what the end-to-end tests know about the drums the program plays:
// the six lines one load prints (made here with the music generator itself), the bar
// read back from its printed picture, and the analysis of a recording of the program.
//
// The analysis rebuilds the recording from the drum samples: every note of every loaded
// bar is a copy of its drum's sample, starting where the device mixed it and scaled by a
// gain, cut off by the next note of the same drum; a rest only cuts. Each load's notes
// are found in order: the first group of notes (the notes of one bar position) is
// searched for around the moment the load was seen, every later one around the time
// that the one before predicts, later by what slow frames lost meanwhile. A group's
// gains are fitted by least squares over the stretch before the next group may start,
// at every mixing-period boundary within reach; the boundary that explains most of the
// recording wins. The device mixes while the program plays, so a group's later drums
// may start one period after its first ones, a drum already stopped for its note being
// silent meanwhile. Depends on libsndfile (through the audio test support) and the
// music generator.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace velk::test {

enum Drum { SNARE = 0, KICK = 1, RIDE = 2 };

// The lines a load of seed at bpm prints ("Beat: ...", the three pictures, length and
// duration), each with its line break.
std::string loadOutput(unsigned seed, float bpm);

struct DrumNote {
    int start;     // in 64ths of the bar
    int length;    // in 64ths
    float volume;  // 1, 0.5, 0.25, or 0 for a rest
};

// One bar as printed: the tempo and, per drum, its notes.
struct PrintedBar {
    float bpm = 0.f;
    std::array<std::vector<DrumNote>, 3> drums;
    // Seconds of one bar of 4/4.
    double duration() const { return 240.0 / bpm; }
};
// Reads the four lines "Beat: ...", "Snare:\t...", "Kick:\t...", "Ride:\t..." from
// lines[first]; false when they are not such lines.
bool parsePrintedBar(const std::vector<std::string>& lines, size_t first, PrintedBar& bar);

// A bar as the program played it: from its load (seen at `seenAt` seconds of the
// recording) until the next load.
struct PlayedBar {
    PrintedBar bar;
    double seenAt = 0.0;
};

// One note as found in the recording.
struct FoundNote {
    Drum drum;
    int pass;            // 0 for the bar's first pass
    int index;           // in the drum's notes
    double barTime;      // seconds from the bar's start to the note's start
    float volume;        // as printed
    long onset = -1;     // first sample in the recording
    double gain = 0.0;   // fitted scale of the drum's sample
    // Energy left over in the note's first 30 ms once everything found is taken out,
    // as a share of the drum's full hit over the same 30 ms.
    double residual30ms = 0.0;
};

struct Analysis {
    // Per load, its notes in the order found; a load whose notes could not be found
    // has a message in `problems`. A note whose drum was played again before the device
    // mixed it is never heard, and not listed.
    std::vector<std::vector<FoundNote>> loads;
    std::vector<std::string> problems;
    // The median gain of the full hits ("X") of each drum: a full hit's level.
    std::array<double, 3> fullHit{};
    // Energy of the recording and of what the rebuilt drums leave unexplained, over the
    // span analysed.
    double energy = 0.0;
    double residualEnergy = 0.0;
};

struct AnalysisSettings {
    int period = 1024;            // the device's mixing period (onsets fall on its multiples)
    double frame = 1.0 / 60.0;    // the program's step
    // How far from the moment a load was seen its bar may really have started.
    double loadUncertainty = 0.15;
    // How late a note may come after the timing of the note before it and still be
    // looked for (slow frames delay the program's clock).
    double stall = 1.5;
    // Music time that slow frames lost between two moments of the recording (seconds):
    // the program's clock counts a late frame as one normal step, so every note after it
    // comes that much later. None when not given.
    std::function<double(double from, double to)> lost;
    // Latest a note may sound after its time: one frame, one period, and the wave
    // backend's wake-up granularity (it checks for due periods every half period).
    double lateness() const { return frame + 1.5 * period / 44100.0; }
};

// samples: the three drums' items (SNARE, KICK, RIDE); loads in order. Notes are looked
// for up to `end` seconds of the recording, and those of a load only up to a little before
// the next load was seen (later ones may or may not have sounded).
Analysis analyseRecording(const std::vector<short>& recording, const std::array<std::vector<short>, 3>& samples,
                          const std::vector<PlayedBar>& loads, double end, const AnalysisSettings& settings);

}  // namespace velk::test
