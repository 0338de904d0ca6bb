// AssetFont.h: a font of the content file, its face open when the constructor returns
// (glyphs are made on first use). Depends on Asset and Font.
#pragma once

#include "engine/scenario/Asset.h"

class Font;

class AssetFont : public Asset {
public:
    Font* font;  // owned; auto-release off

    // Needs velk::freetypeLibrary. Without "src" (or with "NO_FONT") the substitute font;
    // "size" must lie from 1 to 1024 pixels.
    explicit AssetFont(const velk::JsonEntry& json);
    explicit AssetFont(const AssetDefinition& definition);
    // Deletes the font with its glyphs, glyph textures and face.
    ~AssetFont() override;
};
