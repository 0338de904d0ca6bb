/*
 * Reads asset objects and sampler definition files into plain values, with no resource made. A
 * kind's words (type, missing marker, folder, substitute, warning) come from one table. The
 * resolved path, the substitution and the font size range are all settled here, and any content
 * error stops the program.
 */
#include "engine/scenario/AssetDefinition.h"

#include "engine/core/JsonReader.h"

#include <json/json.h>

namespace {

// One kind's fixed words: the substitution test, the path and the warning all come from these five
// fields.
struct KindWords {
    const char* type;     // the "type" word
    const char* missing;  // "src" when absent, and the word that asks for the substitute
    const char* folder;
    const char* substitute;  // null: no substitution (a sampler reads its definition)
    const char* warning;
};

KindWords wordsOf(AssetDefinition::Kind kind) {
    switch (kind) {
        case AssetDefinition::Kind::Texture:
            return {"texture", "NO_TEXTURE", AssetDefinition::TEXTURES_FOLDER, AssetDefinition::SUBSTITUTE_IMAGE,
                    "Loaded texture without a src: Zumbrel substitution in effect."};
        case AssetDefinition::Kind::TextureSampler:
            return {"textureSampler", "NO_TEXTURE", AssetDefinition::TEXTURES_FOLDER, nullptr, ""};
        case AssetDefinition::Kind::Audio:
            return {"audio", "NO_AUDIO", AssetDefinition::AUDIO_FOLDER, AssetDefinition::SUBSTITUTE_SOUND,
                    "Loaded audio without a src: SCENE substitution in effect."};
        case AssetDefinition::Kind::Font:
            return {"font", "NO_FONT", AssetDefinition::FONTS_FOLDER, AssetDefinition::SUBSTITUTE_FONT,
                    "Loaded font without a src: Open Sans substitution in effect."};
    }
    // Reached only for a value outside the four kinds; its empty type word never matches a file's
    // "type".
    return {"", "", "", nullptr, ""};
}

// The order the kinds are tried in when matching "type".
constexpr AssetDefinition::Kind KINDS[] = {AssetDefinition::Kind::Texture, AssetDefinition::Kind::TextureSampler,
                                           AssetDefinition::Kind::Audio, AssetDefinition::Kind::Font};

}  // namespace

AssetDefinition AssetDefinition::read(const velk::JsonEntry& json) {
    const std::string type = json.text("type", "NO_TYPE");
    for (Kind kind : KINDS) {
        if (type == wordsOf(kind).type) return read(json, kind);
    }
    // Reached when no kind's word matches, "NO_TYPE" included, so a missing "type" is reported as
    // invalid.
    json.fail("type", "\"" + type + "\": invalid asset type");
}

AssetDefinition AssetDefinition::read(const velk::JsonEntry& json, Kind kind) {
    const KindWords words = wordsOf(kind);
    AssetDefinition definition;
    definition.kind = kind;
    definition.id = json.text("id", "NO_ID");
    // Messages from the keys read below carry the id, so an error names which asset object failed.
    const velk::JsonEntry asset = json.labelled("(id \"" + definition.id + "\")");

    const std::string src = asset.path("src", words.missing);
    // A sampler has no substitute, so "NO_TEXTURE" is joined to its folder like any name: a
    // default sampler gets "assets/textures/NO_TEXTURE", which is then read as a sampler
    // definition file.
    if (words.substitute != nullptr && src == words.missing) {
        definition.path = words.substitute;
        definition.warning = words.warning;
    } else {
        // Example: texture "src" "ui/sky.png" gives "assets/textures/ui/sky.png".
        definition.path = words.folder + src;  // verbatim: subfolders allowed, nothing normalised
    }
    if (kind == Kind::Audio) definition.stream = asset.boolean("stream", false);
    if (kind == Kind::Font) {
        definition.size = asset.integer("size", 24);
        // Example: "size" 0 stops with "is 0, outside 1 to 1024 pixels"; 1 and 1024 both pass.
        if (definition.size < MIN_FONT_SIZE || definition.size > MAX_FONT_SIZE) {
            asset.fail("size", "is " + std::to_string(definition.size) + ", outside " + std::to_string(MIN_FONT_SIZE) +
                                   " to " + std::to_string(MAX_FONT_SIZE) + " pixels");
        }
    }
    return definition;
}

TextureSamplerDefinition TextureSamplerDefinition::read(const std::string& definitionPath) {
    TextureSamplerDefinition definition;
    Json::Value root;
    std::string message;
    // A file that cannot be read or parsed leaves u, v, width and height at their defaults, so the
    // cell is 0, 0, 256, 256 of the substitute image.
    if (!velk::readJsonFile(definitionPath, root, message)) {
        definition.imagePath = AssetDefinition::SUBSTITUTE_IMAGE;
        definition.warning = "Could not parse texture sampler definition, using zumbrel default";
        return definition;
    }
    const velk::JsonEntry json(root, definitionPath);
    definition.u = json.floatNumber("u", 0.0f);
    definition.v = json.floatNumber("v", 0.0f);
    definition.width = json.floatNumber("w", 256.0f);
    definition.height = json.floatNumber("h", 256.0f);
    if (json.has("t")) {
        // Example: "assets/textures/ui/cell.json" with "t" "atlas.png" gives
        // "assets/textures/ui/atlas.png".
        const size_t slash = definitionPath.find_last_of("/\\");
        const std::string folder = slash == std::string::npos ? "" : definitionPath.substr(0, slash);
        definition.imagePath = folder + "/" + json.path("t", "");
    } else {
        definition.imagePath = AssetDefinition::SUBSTITUTE_IMAGE;
    }
    return definition;
}
