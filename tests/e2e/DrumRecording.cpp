#include "DrumRecording.h"

#include "game/music/AutoDrums.h"
#include "game/music/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

namespace velk::test {

std::string loadOutput(unsigned seed, float bpm) {
    AutoDrums drums(nullptr, nullptr, nullptr);
    drums.bpm = bpm;
    seedRandom(seed);
    testing::internal::CaptureStdout();
    drums.generate();
    std::string text = testing::internal::GetCapturedStdout();
    std::ostringstream tail;
    tail << drums.length << "\n" << drums.duration << "\n";
    return text + tail.str();
}

bool parsePrintedBar(const std::vector<std::string>& lines, size_t first, PrintedBar& bar) {
    if (first + 4 > lines.size()) return false;
    const std::string& beat = lines[first];
    if (beat.rfind("Beat: ", 0) != 0 || beat.find("bpm, 4/4") == std::string::npos) return false;
    bar.bpm = std::stof(beat.substr(6));
    const char* const names[] = {"Snare:\t", "Kick:\t", "Ride:\t"};
    for (int d = 0; d < 3; ++d) {
        const std::string& line = lines[first + 1 + d];
        const std::string name = names[d];
        if (line.rfind(name, 0) != 0) return false;
        const std::string picture = line.substr(name.size());
        if (picture.size() != 64) return false;
        bar.drums[d].clear();
        for (size_t i = 0; i < picture.size(); ++i) {
            const char c = picture[i];
            if (c == '-') {
                if (bar.drums[d].empty()) return false;
                ++bar.drums[d].back().length;
                continue;
            }
            const float volume = c == 'X' ? 1.f : c == 'x' ? 0.5f : c == '*' ? 0.25f : c == '0' ? 0.f : -1.f;
            if (volume < 0.f) return false;
            bar.drums[d].push_back({static_cast<int>(i), 1, volume});
        }
    }
    return true;
}

namespace {

constexpr int RATE = 44100;
constexpr long THIRTY_MS = RATE * 30 / 1000;


// The drum sound that is still sounding: its sample from `onset` on, scaled, until `end`.
struct Sounding {
    long onset = -1;
    double gain = 0.0;
    long end = -1;  // exclusive
};

class Rebuild {
public:
    Rebuild(const std::vector<short>& recording, const std::array<std::vector<short>, 3>& samples)
        : residual(recording.begin(), recording.end()), samples(samples) {}

    long size() const { return static_cast<long>(residual.size()); }
    double sample(int d, long i) const {
        return i >= 0 && i < static_cast<long>(samples[d].size()) ? samples[d][static_cast<size_t>(i)] : 0.0;
    }
    // The part of drum d's sounding note that a new note at `at` would cut off.
    double tail(int d, long i, long at) const {
        const Sounding& s = sounding[d];
        return s.onset >= 0 && i >= at && i >= s.onset && i < s.end ? s.gain * sample(d, i - s.onset) : 0.0;
    }
    // Cuts drum d's sounding note at `at` and starts a new one there.
    void play(int d, long at, double gain) {
        Sounding& s = sounding[d];
        if (s.onset >= 0) {
            for (long i = std::max(at, s.onset); i < std::min(s.end, size()); ++i) residual[i] += s.gain * sample(d, i - s.onset);
        }
        s.onset = at;
        s.gain = gain;
        s.end = at + static_cast<long>(samples[d].size());
        for (long i = at; i < std::min(s.end, size()); ++i) residual[i] -= gain * sample(d, i - at);
    }

    std::vector<double> residual;
    const std::array<std::vector<short>, 3>& samples;
    std::array<Sounding, 3> sounding;
};

// The notes of one load at one place of its bar: played together, in one frame.
struct Group {
    std::vector<FoundNote> notes;
    long place;  // samples from the bar's start
};

std::vector<Group> groupsOf(const PlayedBar& load, double until) {
    std::map<int, Group> byPlace;
    const double duration = load.bar.duration();
    for (int pass = 0; pass * duration < until; ++pass) {
        for (int d = 0; d < 3; ++d) {
            const auto& notes = load.bar.drums[d];
            for (size_t n = 0; n < notes.size(); ++n) {
                if (pass == 0 && n == 0) continue;  // a bar's first note sounds from the wrap on
                const int sixtyFourths = pass * 64 + notes[n].start;
                Group& group = byPlace[sixtyFourths];
                group.place = std::llround(sixtyFourths * duration / 64.0 * RATE);
                group.notes.push_back({static_cast<Drum>(d), pass, static_cast<int>(n), sixtyFourths * duration / 64.0,
                                       notes[n].volume});
            }
        }
    }
    std::vector<Group> groups;
    for (auto& entry : byPlace) groups.push_back(entry.second);
    return groups;
}

// Energy over [from, to) once the notes start at `onset` (cutting their drums there),
// each with its printed volume times `level`.
double leftOver(const Rebuild& rebuild, const std::vector<const FoundNote*>& notes, long onset, double level,
                long from, long to) {
    double energy = 0.0;
    for (long i = from; i < std::min(to, rebuild.size()); ++i) {
        double r = rebuild.residual[static_cast<size_t>(i)];
        for (const FoundNote* note : notes) {
            r += rebuild.tail(note->drum, i, onset);
            r -= level * note->volume * rebuild.sample(note->drum, i - onset);
        }
        energy += r * r;
    }
    return energy;
}

double energyOf(const std::vector<double>& values, long from, long to) {
    double energy = 0.0;
    for (long i = std::max(from, 0L); i < std::min(to, static_cast<long>(values.size())); ++i) energy += values[i] * values[i];
    return energy;
}

// Each note's own gain at `onset`, by least squares over [onset, to).
std::vector<double> ownGains(const Rebuild& rebuild, const std::vector<const FoundNote*>& notes, long onset, long to) {
    const size_t n = notes.size();
    std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
    std::vector<double> b(n, 0.0);
    for (long i = onset; i < std::min(to, rebuild.size()); ++i) {
        double r = rebuild.residual[static_cast<size_t>(i)];
        for (const FoundNote* note : notes) r += rebuild.tail(note->drum, i, onset);
        for (size_t j = 0; j < n; ++j) {
            const double sj = rebuild.sample(notes[j]->drum, i - onset);
            b[j] += sj * r;
            for (size_t k = 0; k < n; ++k) a[j][k] += sj * rebuild.sample(notes[k]->drum, i - onset);
        }
    }
    // Gaussian elimination; a drum whose sample is silent here keeps gain 0.
    for (size_t col = 0; col < n; ++col) {
        size_t pivot = col;
        for (size_t r = col + 1; r < n; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        }
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        if (a[col][col] == 0.0) continue;
        for (size_t r = col + 1; r < n; ++r) {
            const double f = a[r][col] / a[col][col];
            for (size_t c = col; c < n; ++c) a[r][c] -= f * a[col][c];
            b[r] -= f * b[col];
        }
    }
    std::vector<double> x(n, 0.0);
    for (size_t i = n; i-- > 0;) {
        double sum = b[i];
        for (size_t c = i + 1; c < n; ++c) sum -= a[i][c] * x[c];
        x[i] = a[i][i] != 0.0 ? sum / a[i][i] : 0.0;
    }
    return x;
}

}  // namespace

Analysis analyseRecording(const std::vector<short>& recording, const std::array<std::vector<short>, 3>& samples,
                          const std::vector<PlayedBar>& loads, double end, const AnalysisSettings& settings) {
    Analysis result;
    result.loads.resize(loads.size());
    if (loads.empty()) return result;
    Rebuild rebuild(recording, samples);
    const long period = settings.period;
    const long margin = static_cast<long>(settings.loadUncertainty * RATE);
    const long last = std::min(rebuild.size(), static_cast<long>(end * RATE));
    const double length = static_cast<double>(rebuild.size()) / RATE;

    std::vector<std::vector<Group>> groups;
    for (const PlayedBar& load : loads) groups.push_back(groupsOf(load, length - load.seenAt + 1.0));
    const long lateness = static_cast<long>(std::ceil(settings.lateness() * RATE));
    // How much later than the last note's timing a note is still looked for: slow frames
    // lose the program's clock time (checked by the caller), they do not lose notes.
    const long stall = static_cast<long>(settings.stall * RATE);
    size_t current = 0;     // the load whose bar is playing
    size_t next = 0;        // its next group not yet heard
    bool placed = false;    // whether a group of it was heard: then offset holds
    long offset = 0;        // onset minus place of its last group heard
    long heardAt = 0;       // that group's onset
    // What slow frames lost between two samples: the notes after them come that much later.
    auto lostSamples = [&](long from, long to) {
        return settings.lost ? std::lround(settings.lost(static_cast<double>(from) / RATE, static_cast<double>(to) / RATE) * RATE)
                             : 0L;
    };
    // The level of a full hit: the first group heard fixes it (OpenAL scales every
    // source alike).
    double level = 0.0;
    auto hasHit = [](const Group& group) {
        return std::any_of(group.notes.begin(), group.notes.end(), [](const FoundNote& n) { return n.volume > 0.f; });
    };
    // The device mixes while the program plays. A frame restarts the drums of a group in
    // turn (snare, kick, ride), each by stopping it, setting its gain and playing it;
    // when the device mixed in between, the group's later notes start one period after
    // its first ones, and a drum stopped but not yet played is silent for that period.
    // The later notes, each with its load, are then due in the next period.
    std::vector<std::pair<const FoundNote*, size_t>> split;
    const size_t STOP = std::numeric_limits<size_t>::max();  // the load of a mere stop

    // A stretch of the recording that the notes heard so far do not explain starts a
    // new group: onsets fall on the device's periods, so every period is checked.
    for (long block = 0; block + period <= last; block += period) {
        const long to = block + period;
        // Groups whose time has passed unheard: only a rest on a silent drum may do that.
        const long nextLoad =
            current + 1 < loads.size() ? static_cast<long>(loads[current + 1].seenAt * RATE) - margin : rebuild.size();
        // A stall delays a note by less than half the bar, or the same note of the next
        // pass would do as well.
        const long longest = std::min(stall, static_cast<long>(loads[current].bar.duration() * RATE / 2));
        // The playing bar's timing from its last group heard, later by what the frames lost since.
        const long shifted = placed ? offset + lostSamples(heardAt, block) : 0;
        while (placed && next < groups[current].size() && block > shifted + groups[current][next].place + longest) {
            // Past the next load's coming the bar may have been replaced first.
            if (hasHit(groups[current][next]) && shifted + groups[current][next].place < nextLoad) {
                std::ostringstream message;
                message << "load " << current << ": the notes at " << groups[current][next].notes.front().barTime
                        << " s of its bar were not heard";
                result.problems.push_back(message.str());
            }
            ++next;
        }
        const double before = energyOf(rebuild.residual, block, to);
        double recorded = 0.0;
        for (long i = block; i < to; ++i) recorded += static_cast<double>(recording[i]) * recording[i];
        auto quiet = [&](double energy) { return energy <= 1e-6 * recorded + 4.0 * period; };
        if (quiet(before) && split.empty()) continue;

        // Hypotheses: one or two groups of the playing bar due about now; or, once the
        // next load may have come, one or two of the first groups of its bar.
        struct Hypothesis {
            size_t load;
            size_t first;
            size_t count;
            size_t oldCount = 0;  // groups of the playing bar heard in the same period first
            // Split by a mix: the notes of the last group heard now, and whether the
            // drum of the next one was stopped already.
            bool split = false;
            size_t heardOfLast = 0;
            bool stopped = false;
        };
        std::vector<Hypothesis> hypotheses;
        // The notes of a split group left over from the period before, alone.
        if (!split.empty()) hypotheses.push_back({current, next, 0});
        auto due = [&](size_t load, size_t g, long from, long until) {
            const long at = groups[load][g].place;
            return block >= from + at && block <= until + at;
        };
        auto consider = [&](size_t load, size_t first, long from, long until) {
            for (size_t k = 1; k <= 4 && first + k <= groups[load].size(); ++k) {
                if (!due(load, first + k - 1, from, until)) break;
                hypotheses.push_back({load, first, k});
            }
        };
        const long seen = static_cast<long>(loads[current].seenAt * RATE);
        // The next load replaces the bar in the frame that prints it, so no note of the
        // old bar starts after its lines were seen (give or take a period for when the
        // recording began), however much its notes look like the new bar's first ones.
        const bool replaced =
            current + 1 < loads.size() && block > static_cast<long>(loads[current + 1].seenAt * RATE) + period;
        // In order of likelihood: the playing bar's groups on time, the next load's first
        // groups, then the playing bar's groups late.
        for (int late = 0; late < 2; ++late) {
            for (size_t g = next; !replaced && g < std::min(next + 3, groups[current].size()); ++g) {
                if (placed) {
                    // A note sounds up to `lateness` after its time, so the next one lies
                    // within that of the last one's timing; a stall delays it further.
                    if (late == 0) consider(current, g, shifted - lateness, shifted + lateness);
                    if (late == 1) consider(current, g, shifted + lateness + 1, shifted + longest);
                } else if (late == 0) {
                    // The first load's bar starts with the first frame, a while after its lines.
                    const long lost = lostSamples(seen, block);
                    consider(current, g, seen - margin + lost, seen + lost + (current == 0 ? RATE : margin));
                }
                if (placed && hasHit(groups[current][g])) break;  // a later group cannot come first
            }
            if (late == 0 && current + 1 < loads.size()) {
                const long nextSeen = static_cast<long>(loads[current + 1].seenAt * RATE);
                const size_t before = hypotheses.size();
                for (size_t g = 0; g < std::min<size_t>(3, groups[current + 1].size()); ++g) {
                    consider(current + 1, g, nextSeen - margin, nextSeen + margin + stall);
                }
                // After a slow frame the last notes of the old bar and the first of the new
                // one can fall into one period.
                const size_t made = hypotheses.size();
                for (size_t old = 1; !replaced && old <= 2 && next + old <= groups[current].size(); ++old) {
                    for (size_t h = before; h < made; ++h) {
                        Hypothesis both = hypotheses[h];
                        both.oldCount = old;
                        hypotheses.push_back(both);
                    }
                }
            }
        }
        // Least likely: the last group split by a mix.
        for (size_t h = 0, made = hypotheses.size(); h < made; ++h) {
            if (hypotheses[h].count == 0) continue;
            const Group& lastGroup = groups[hypotheses[h].load][hypotheses[h].first + hypotheses[h].count - 1];
            for (size_t k = 0; k < lastGroup.notes.size(); ++k) {
                for (const bool stopped : {false, true}) {
                    if (k == 0 && !stopped) continue;  // nothing of the group now: not split
                    Hypothesis part = hypotheses[h];
                    part.split = true;
                    part.heardOfLast = k;
                    part.stopped = stopped;
                    hypotheses.push_back(part);
                }
            }
        }
        bool heard = false;
        for (const Hypothesis& h : hypotheses) {
            // The notes heard, each with its load. A drum played again before the device
            // mixed its earlier note (groups falling into one period) restarts with the
            // later note: only that one is heard.
            std::vector<const FoundNote*> notes;
            std::vector<size_t> noteLoads;
            auto add = [&](size_t load, const FoundNote& note) {
                for (size_t i = 0; i < notes.size(); ++i) {
                    if (notes[i]->drum != note.drum) continue;
                    notes.erase(notes.begin() + static_cast<long>(i));
                    noteLoads.erase(noteLoads.begin() + static_cast<long>(i));
                    break;
                }
                notes.push_back(&note);
                noteLoads.push_back(load);
            };
            for (const auto& [note, load] : split) add(load, *note);
            for (size_t g = next; g < next + h.oldCount; ++g) {
                for (const FoundNote& note : groups[current][g].notes) add(current, note);
            }
            std::vector<std::pair<const FoundNote*, size_t>> later;
            FoundNote stop{};  // a stopped drum: silent, as after a rest
            for (size_t g = h.first; g < h.first + h.count; ++g) {
                const std::vector<FoundNote>& groupNotes = groups[h.load][g].notes;
                for (size_t n = 0; n < groupNotes.size(); ++n) {
                    if (!h.split || g + 1 < h.first + h.count || n < h.heardOfLast) {
                        add(h.load, groupNotes[n]);
                        continue;
                    }
                    later.push_back({&groupNotes[n], h.load});
                    if (h.stopped && n == h.heardOfLast) {
                        stop = groupNotes[n];
                        stop.volume = 0.f;
                        add(STOP, stop);
                    }
                }
            }
            double useLevel = level;
            if (useLevel == 0.0) {
                // The first sounding group: fit the level.
                double pp = 0.0;
                double pr = 0.0;
                for (long i = block; i < to; ++i) {
                    double p = 0.0;
                    for (const FoundNote* note : notes) p += note->volume * rebuild.sample(note->drum, i - block);
                    pp += p * p;
                    pr += p * rebuild.residual[static_cast<size_t>(i)];
                }
                useLevel = pp > 0.0 ? pr / pp : 0.0;
            }
            if (!quiet(leftOver(rebuild, notes, block, useLevel, block, to))) continue;
            level = useLevel;
            const std::vector<double> gains = ownGains(rebuild, notes, block, to);
            for (size_t j = 0; j < notes.size(); ++j) {
                FoundNote note = *notes[j];
                note.onset = block;
                note.gain = gains[j];
                if (noteLoads[j] != STOP) result.loads[noteLoads[j]].push_back(note);
                rebuild.play(note.drum, block, level * note.volume);
            }
            split = later;
            heard = true;
            if (h.count == 0) break;
            current = h.load;
            next = h.first + h.count;
            offset = block - groups[current][next - 1].place;
            heardAt = block;
            placed = true;
            break;
        }
        if (!heard) {
            std::ostringstream message;
            message << "at " << static_cast<double>(block) / RATE << " s of the recording (load " << current
                    << ", next notes at "
                    << (next < groups[current].size() ? groups[current][next].notes.front().barTime : -1.0)
                    << " s of its bar) the recording holds what no note due then explains"
                    << (split.empty() ? "" : ", or it lacks the notes of a group begun one period before");
            result.problems.push_back(message.str());
            break;
        }
    }

    for (int d = 0; d < 3; ++d) result.fullHit[d] = level;
    for (auto& load : result.loads) {
        for (FoundNote& note : load) {
            double left = 0.0;
            double hit = 0.0;
            for (long i = 0; i < THIRTY_MS && note.onset + i < rebuild.size(); ++i) {
                const double r = rebuild.residual[static_cast<size_t>(note.onset + i)];
                left += r * r;
                const double full = level * rebuild.sample(note.drum, i);
                hit += full * full;
            }
            note.residual30ms = hit > 0.0 ? left / hit : 0.0;
        }
    }
    result.energy = energyOf(std::vector<double>(recording.begin(), recording.begin() + last), 0, last);
    result.residualEnergy = energyOf(rebuild.residual, 0, last);
    return result;
}

}  // namespace velk::test
