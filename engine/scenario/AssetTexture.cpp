/*
 * Makes a texture asset: the texture keys are read, then the texture of the resolved path is
 * created and loaded at once.
 */
#include "engine/scenario/AssetTexture.h"

#include "engine/graphics/Texture.h"

AssetTexture::AssetTexture(const velk::JsonEntry& json)
    : AssetTexture(AssetDefinition::read(json, AssetDefinition::Kind::Texture)) {}

AssetTexture::AssetTexture(const AssetDefinition& definition)
    : Asset(definition), texture(new Texture(definition.path, true, false, true)) {
    texture->load();
}

AssetTexture::~AssetTexture() { delete texture; }
