/*
 * Decodes a sound file with libsndfile into 16-bit items kept in samples and uploads them into one
 * OpenAL buffer, leaving an empty buffer on any failure.
 */
#include "engine/audio/OpenAL_Buffer.h"

#include <sndfile.h>

#include <climits>
#include <cstdio>

OpenAL_Buffer::OpenAL_Buffer(const char* filename) : NodeResource(false) {
    // The name is generated before any check, so the destructor always deletes a real buffer name.
    alGenBuffers(1, &bufferId);
    if (filename == nullptr) {
        return;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(filename, SFM_READ, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "sound file cannot be read: %s (%s)\n", filename, sf_strerror(nullptr));
        return;
    }
    if (info.channels < 1 || info.channels > 2) {
        std::fprintf(stderr, "sound file has %d channels, only mono or stereo can be played: %s\n",
                     info.channels, filename);
        sf_close(file);
        return;
    }
    // Keeps frames × channels within an int: for example, a stereo file may have at most INT_MAX /
    // 2 frames.
    if (info.frames < 0 || info.frames > INT_MAX / info.channels) {
        std::fprintf(stderr, "sound file is too long to be held in memory: %s\n", filename);
        sf_close(file);
        return;
    }
    numSamples = static_cast<int>(info.frames) * info.channels;
    sampleRate = info.samplerate;
    // Zero-filled, so a file that decodes short ends in silence.
    samples = new short[numSamples]();
    sf_read_short(file, samples, numSamples);
    sf_close(file);
    format = info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes, two for each 16-bit item.
    alBufferData(bufferId, format, samples, numSamples * 2, sampleRate);
}

OpenAL_Buffer::~OpenAL_Buffer() {
    alDeleteBuffers(1, &bufferId);
    delete[] samples;
}
