// AssetAudio.h: a sound of the content file, ready to play when the constructor returns:
// a whole decoded buffer, or with "stream" a stream of queued buffers (which plays on only
// while its owner updates it every frame). Depends on Asset and the audio sounds.
#pragma once

#include "engine/scenario/Asset.h"

class OpenAL_Sound;

class AssetAudio : public Asset {
public:
    OpenAL_Sound* sound;  // owned; auto-release off

    // The first sound of the process opens the sound device. Without "src" (or with
    // "NO_AUDIO") the substitute sound.
    explicit AssetAudio(const velk::JsonEntry& json);
    explicit AssetAudio(const AssetDefinition& definition);
    ~AssetAudio() override;
};
