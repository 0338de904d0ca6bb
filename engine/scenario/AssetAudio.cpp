/*
 * Builds the playable sound of an audio asset: the audio keys are read and checked first, then
 * "stream" chooses a streamed or a fully decoded sound of the resolved path.
 */
#include "engine/scenario/AssetAudio.h"

#include "engine/audio/OpenAL_SoundSimple.h"
#include "engine/audio/OpenAL_SoundStream.h"

AssetAudio::AssetAudio(const velk::JsonEntry& json)
    : AssetAudio(AssetDefinition::read(json, AssetDefinition::Kind::Audio)) {}

AssetAudio::AssetAudio(const AssetDefinition& definition) : Asset(definition) {
    if (definition.stream) {
        sound = new OpenAL_SoundStream(definition.path.c_str());
    } else {
        sound = new OpenAL_SoundSimple(definition.path.c_str());
    }
}

AssetAudio::~AssetAudio() { delete sound; }
