// AssetTexture.h: a texture of the content file, loaded (decoded and uploaded with
// mipmaps, pixels kept) when the constructor returns. Depends on Asset and Texture.
#pragma once

#include "engine/scenario/Asset.h"

class Texture;

class AssetTexture : public Asset {
public:
    Texture* texture;  // owned; auto-release off, so holders that release it never delete it

    // Needs a current GL context. Without "src" (or with "NO_TEXTURE") the substitute image.
    explicit AssetTexture(const velk::JsonEntry& json);
    explicit AssetTexture(const AssetDefinition& definition);
    // Deletes the texture, which deletes its GL texture.
    ~AssetTexture() override;
};
