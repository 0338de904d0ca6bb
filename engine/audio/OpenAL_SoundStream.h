// OpenAL_SoundStream.h: a sound that feeds its source a queue of four small buffers,
// refilled in chunks of 4410 items from the decoded file. Depends on OpenAL_Sound and
// OpenAL_Buffer. It keeps playing only while its owner calls update every frame.
#pragma once

#include "engine/audio/OpenAL_Sound.h"

class OpenAL_SoundStream : public OpenAL_Sound {
public:
    int numBuffers = 4;
    int samplesPerBuffer = 4410;   // items per chunk: 0.1 s of mono audio at 44100 Hz
    ALuint* bufferIds;             // numBuffers names, owned
    int nextChunk = 0;             // the next chunk to upload
    int numChunks = 0;             // full chunks; one more chunk holds the remainder (maybe 0 items)
    bool streaming = false;        // from a play until a pause, a stop or the end without looping

    explicit OpenAL_SoundStream(const char* filename);
    ~OpenAL_SoundStream() override;

    // Items played so far plus the source's offset, at most numSamples - 1; -1 at rest at the start.
    int getCurrentSample() override;
    // Resumes a paused stream that still has buffers queued; otherwise restarts from chunk 0.
    void play(bool loop) override;
    void pause() override;
    // Stops, unqueues every buffer and rewinds to chunk 0.
    void stop() override;
    // Uploads the next chunk into the named buffer; 0 when there is none left, else 1.
    virtual int fillBuffer(ALuint bufferName);

    // Refills and requeues every processed buffer; restarts a source whose queue ran dry.
    void update(Step* step) override;

private:
    // Fills the stream's buffers from the next chunk on and queues those filled.
    void prime();
};
