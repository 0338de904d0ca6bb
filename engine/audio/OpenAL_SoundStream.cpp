/*
 * Plays a decoded file through a rotating queue of small OpenAL buffers. play fills and queues
 * them through prime, update swaps each processed buffer for the next chunk and restarts a dry
 * source, and stop unqueues everything and rewinds. nextChunk, currentSample and streaming carry
 * the position between these calls.
 */
#include "engine/audio/OpenAL_SoundStream.h"

#include <algorithm>
#include <vector>

OpenAL_SoundStream::OpenAL_SoundStream(const char* filename)
    : NodeResource(false), OpenAL_Sound(new OpenAL_Source(nullptr)) {
    bufferIds = new ALuint[numBuffers]();
    alGenBuffers(numBuffers, bufferIds);
    // The decoded file is never attached to the source; it is held here with one counted reference
    // and fed only in slices.
    source->buffer = new OpenAL_Buffer(filename);
    ++source->buffer->referenceCount;
    // For example, 10000 items give 2 full chunks, and chunk 2 holds the last 10000 − 8820 = 1180.
    numChunks = source->buffer->numSamples / samplesPerBuffer;
}

OpenAL_SoundStream::~OpenAL_SoundStream() {
    // Not the virtual call: a class derived from the stream is already gone.
    OpenAL_SoundStream::stop();
    alDeleteBuffers(numBuffers, bufferIds);
    delete[] bufferIds;
}

int OpenAL_SoundStream::fillBuffer(ALuint bufferName) {
    const OpenAL_Buffer* data = source->buffer;
    const int k = nextChunk;
    int count;
    if (k < numChunks) {
        count = samplesPerBuffer;
    } else if (k == numChunks) {
        count = data->numSamples - samplesPerBuffer * k;
    } else {
        return 0;
    }
    // An empty file reaches this point as chunk 0 of 0 items, uploaded from a null pointer.
    const short* first = data->samples == nullptr ? nullptr : data->samples + samplesPerBuffer * k;
    alBufferData(bufferName, data->format, first, count * 2, data->sampleRate);
    nextChunk = k + 1;
    return 1;
}

void OpenAL_SoundStream::prime() {
    int filled = 0;
    while (filled < numBuffers && fillBuffer(bufferIds[filled]) > 0) {
        ++filled;
    }
    if (filled > 0) {
        alSourceQueueBuffers(source->sourceId, filled, bufferIds);
    }
}

void OpenAL_SoundStream::play(bool loop) {
    if (source->state == AL_PAUSED) {
        ALint queued = 0;
        alGetSourcei(source->sourceId, AL_BUFFERS_QUEUED, &queued);
        // A pause keeps the queue, so resuming plays on from where it stopped; only an empty queue
        // is refilled.
        if (queued <= 0) {
            prime();
        }
    } else {
        stop();
        prime();
    }
    // The queue must not loop in OpenAL: the stream loops it itself.
    alSourcei(source->sourceId, AL_LOOPING, AL_FALSE);
    alSourcePlay(source->sourceId);
    source->state = AL_PLAYING;
    source->looping = loop;
    streaming = true;
}

void OpenAL_SoundStream::pause() {
    if (source->state != AL_PLAYING) {
        return;
    }
    alSourcePause(source->sourceId);
    source->looping = false;
    source->state = AL_PAUSED;
    streaming = false;
}

void OpenAL_SoundStream::stop() {
    alSourceStop(source->sourceId);
    source->looping = false;
    source->state = AL_STOPPED;
    ALint queued = 0;
    alGetSourcei(source->sourceId, AL_BUFFERS_QUEUED, &queued);
    queued = std::min<ALint>(queued, numBuffers);
    if (queued > 0) {
        std::vector<ALuint> names(numBuffers);
        alSourceUnqueueBuffers(source->sourceId, queued, names.data());
    }
    nextChunk = 0;
    currentSample = 0;
    streaming = false;
}

void OpenAL_SoundStream::update(Step* step) {
    OpenAL_Sound::update(step);
    ALint processed = 0;
    alGetSourcei(source->sourceId, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        currentSample += samplesPerBuffer;
        ALuint name = 0;
        // Each processed buffer is one chunk played out, so it advances the count and is refilled
        // in place.
        alSourceUnqueueBuffers(source->sourceId, 1, &name);
        if (fillBuffer(name) <= 0) {
            // At the end the stream rewinds. A looping stream refills the same buffer with chunk
            // 0; a stream that does not loop stops streaming and leaves the buffer unqueued.
            nextChunk = 0;
            currentSample = 0;
            if (!source->looping) {
                streaming = false;
            } else {
                fillBuffer(name);
            }
        }
        if (streaming) {
            alSourceQueueBuffers(source->sourceId, 1, &name);
        }
    }
    // A queue that ran dry left the source AL_STOPPED, as the base update has just read, so the
    // source is started again.
    if (streaming && source->state != AL_PLAYING) {
        alSourcePlay(source->sourceId);
    }
}

int OpenAL_SoundStream::getCurrentSample() {
    ALint offset = -1;
    if (source->state == AL_PLAYING || source->state == AL_PAUSED) {
        offset = 0;
        alGetSourcei(source->sourceId, AL_SAMPLE_OFFSET, &offset);
    }
    // For example, after two chunks with offset 100 this gives 8820 + 100 = 8920; at rest at the
    // start it gives 0 − 1 = −1.
    const int position = (offset == -1 && currentSample > 0) ? currentSample : currentSample + offset;
    return std::min(position, source->buffer->numSamples - 1);
}
