// Asset.h: one engine resource named by the content file, with the id it is found by.
// The kind is the class: AssetTexture, AssetTextureSampler, AssetAudio or AssetFont, each
// owning its resource outright. Depends on NodeContent, AssetDefinition and JsonEntry.
#pragma once

#include "engine/scenario/AssetDefinition.h"
#include "engine/scenario/NodeContent.h"

#include <string>

class Asset : public NodeContent {
public:
    std::string id;

    // Sets the id and reports the definition's substitution warning through Log::warn.
    explicit Asset(const AssetDefinition& definition);

    // A new asset of the kind that the object's "type" names; any other word stops the
    // program with "invalid asset type".
    static Asset* create(const velk::JsonEntry& json);
    static Asset* create(const AssetDefinition& definition);
};
