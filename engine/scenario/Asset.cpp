/*
 * Builds the matching Asset subclass from a definition, choosing the subclass by the definition's
 * kind, and the JSON overload reads the definition first. The base constructor logs any warning
 * that reading left on the definition.
 */
#include "engine/scenario/Asset.h"

#include "engine/core/Log.h"
#include "engine/scenario/AssetAudio.h"
#include "engine/scenario/AssetFont.h"
#include "engine/scenario/AssetTexture.h"
#include "engine/scenario/AssetTextureSampler.h"

Asset::Asset(const AssetDefinition& definition) : id(definition.id) {
    if (!definition.warning.empty()) Log::warn(definition.warning);
}

Asset* Asset::create(const velk::JsonEntry& json) { return create(AssetDefinition::read(json)); }

Asset* Asset::create(const AssetDefinition& definition) {
    switch (definition.kind) {
        case AssetDefinition::Kind::Texture: return new AssetTexture(definition);
        case AssetDefinition::Kind::TextureSampler: return new AssetTextureSampler(definition);
        case AssetDefinition::Kind::Audio: return new AssetAudio(definition);
        case AssetDefinition::Kind::Font: return new AssetFont(definition);
    }
    // Reached only for a kind the switch does not list; the caller then gets null.
    return nullptr;
}
