/*
 * Makes a sampler asset: the definition file is read into a cell, any fallback warning is logged,
 * and a new texture of the cell's image is wrapped in a sampler and loaded.
 */
#include "engine/scenario/AssetTextureSampler.h"

#include "engine/core/Log.h"
#include "engine/graphics/Texture.h"

AssetTextureSampler::AssetTextureSampler(const velk::JsonEntry& json)
    : AssetTextureSampler(AssetDefinition::read(json, AssetDefinition::Kind::TextureSampler)) {}

AssetTextureSampler::AssetTextureSampler(const AssetDefinition& definition) : Asset(definition) {
    const TextureSamplerDefinition cell = TextureSamplerDefinition::read(definition.path);
    if (!cell.warning.empty()) Log::warn(cell.warning);
    // The texture's auto-release is off: the sampler's release never deletes it, this asset does.
    textureSampler = new TextureSampler(new Texture(cell.imagePath, true, false, true), cell.width, cell.height,
                                        cell.u, cell.v);
    textureSampler->load();
}

// The texture is reachable only through the sampler, so its pointer is taken before the sampler is
// deleted.
AssetTextureSampler::~AssetTextureSampler() {
    Texture* texture = textureSampler->texture;
    delete textureSampler;
    delete texture;
}
