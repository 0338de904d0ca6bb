// AssetTextureSampler.h: a cell of an image, described by a sampler definition file under
// "assets/textures/"; a definition that is missing or does not parse gives the 256 x 256
// cell at 0, 0 of the substitute image, with a warning. Depends on Asset, TextureSampler
// and Texture.
#pragma once

#include "engine/scenario/Asset.h"

class TextureSampler;

class AssetTextureSampler : public Asset {
public:
    TextureSampler* textureSampler;  // owned, loaded, and so is its texture, also owned here

    // Needs a current GL context.
    explicit AssetTextureSampler(const velk::JsonEntry& json);
    explicit AssetTextureSampler(const AssetDefinition& definition);
    // Deletes the sampler (which gives its texture reference back), then the texture.
    ~AssetTextureSampler() override;
};
