// OpenAL_Sound.h: what the engine holds and plays: a sound on one OpenAL_Source.
// Depends on OpenAL_Source, NodeResource, NodeUpdatable, NodeChild. Its two kinds are
// OpenAL_SoundSimple (one whole buffer) and OpenAL_SoundStream (queued chunks). A sound
// is a scene node so that a positional source can follow its place in the scene.
#pragma once

#include "engine/audio/NodeOpenAL.h"
#include "engine/audio/OpenAL_Source.h"
#include "engine/core/NodeChild.h"
#include "engine/core/NodeResource.h"

class OpenAL_Sound : public virtual NodeOpenAL,
                     public virtual NodeResource,
                     public virtual NodeUpdatable,
                     public virtual NodeChild {
public:
    // Simple sound: the last offset read by update, or -1. Stream: items of the
    // buffers already played since the start or the last wrap.
    int currentSample = 0;
    // Made by the derived constructor; held without a reference.
    OpenAL_Source* source;

    explicit OpenAL_Sound(OpenAL_Source* source);
    // Releases the source (which never deletes it) and does not stop it.
    ~OpenAL_Sound() override;

    // Playback offset in sample frames while playing or paused, else -1.
    virtual int getCurrentSample();
    // Plays from the start; playing a playing source restarts it.
    virtual void play(bool loop);
    virtual void pause();
    virtual void stop();

    // Refreshes the source's state and, for a positional source, its position.
    void update(Step* step) override;

    OpenAL_Sound(const OpenAL_Sound&) = delete;
    OpenAL_Sound& operator=(const OpenAL_Sound&) = delete;
};
