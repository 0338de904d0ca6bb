#include "game/music/AutoRiff.h"

#include "engine/audio/OpenAL_Sound.h"
#include "game/music/Note.h"
#include "game/music/Random.h"
#include "game/music/Scales.h"

#include <AL/al.h>

#include <cassert>
#include <cmath>

int chooseSubdivision() {
    static const int choices[3] = {1, 2, 4};
    return choices[ran_arr_cycle() % 3];
}

bool drawCoin() { return ran_arr_cycle() % 2 == 1; }

AutoRiff::AutoRiff(OpenAL_Sound* sound) : AutoTrack(120.0f, 1.0f), sound(sound) {
    if (sound != nullptr) ++sound->referenceCount;
}

AutoRiff::~AutoRiff() {
    // Sounds are built with auto-release off: this never deletes the sound.
    if (sound != nullptr) sound->release();
}

void AutoRiff::generate() {
    static const float lengths[4] = {1.0f, 0.5f, 0.25f, 0.125f};
    clear();
    float total = 0.0f;
    if (length > 0.0f) {
        while (total < length) {
            const float noteLength = lengths[ran_arr_cycle() % 4];
            const int degree = ran_arr_cycle() % (maxPitch - minPitch + 1) + minPitch;
            const float noteVolume = static_cast<float>(ran_arr_cycle() % 2);
            children.push_back(new Note(noteLength, noteVolume, degree));
            total += noteLength;
        }
        if (total > length) children.back()->length -= total - length;
    }
    resetTiming();
}

float AutoRiff::pitchRatio(int degree) const {
    assert(scale >= 0 && scale < SCALE_COUNT);
    // Degrees beyond the table continue by octaves (7 degrees, 12 semitones).
    int semitones;
    if (degree >= 0 && degree < SCALE_DEGREES) {
        semitones = SCALES[scale][degree];
    } else {
        const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
        semitones = SCALES[scale][degree - 7 * octave] + 12 * octave;
    }
    semitones += pitch;
    // Equal temperament; exactly 1 for the drums' 0 semitones.
    return semitones == 0 ? 1.0f : std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

void AutoRiff::play(AutoMusic* note) {
    if (sound == nullptr) return;
    // Stopped first: OpenAL Soft smooths a source restarted while playing from its old
    // gain to the new one over a whole mixing period, so a rest would be heard as a ghost
    // hit and a soft hit after a loud one would start loud. A stopped source starts at
    // the gain it is given.
    sound->stop();
    const ALuint sourceId = sound->source->sourceId;
    alSourcef(sourceId, AL_PITCH, pitchRatio(note->pitch));
    alSourcef(sourceId, AL_GAIN, note->volume);
    sound->play(false);
}
