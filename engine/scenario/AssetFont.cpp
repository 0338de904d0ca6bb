/*
 * Makes a font asset: the font keys are read and checked, then the font is opened at the resolved
 * path and pixel size.
 */
#include "engine/scenario/AssetFont.h"

#include "engine/graphics/Font.h"

AssetFont::AssetFont(const velk::JsonEntry& json)
    : AssetFont(AssetDefinition::read(json, AssetDefinition::Kind::Font)) {}

AssetFont::AssetFont(const AssetDefinition& definition)
    : Asset(definition), font(new Font(definition.path, definition.size, false)) {}

AssetFont::~AssetFont() { delete font; }
