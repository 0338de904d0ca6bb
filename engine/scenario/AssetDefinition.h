// AssetDefinition.h: what one asset object of a content file asks for, and what a
// texture-sampler definition file describes, read and checked without creating anything:
// a file's content errors stop the program before any resource exists, and the reading
// rules can be exercised without a GL context or a sound device.
// Depends on JsonEntry.h and JsonReader.h (engine/core).
#pragma once

#include "engine/core/JsonEntry.h"

#include <string>

struct AssetDefinition {
    enum class Kind { Texture, TextureSampler, Audio, Font };

    // Folders that "src" is relative to, and the engine's substitute files.
    static constexpr const char* TEXTURES_FOLDER = "assets/textures/";
    static constexpr const char* AUDIO_FOLDER = "assets/audio/";
    static constexpr const char* FONTS_FOLDER = "assets/fonts/";
    static constexpr const char* SUBSTITUTE_IMAGE = "assets/engine basics/img_zumbrel.jpg";
    static constexpr const char* SUBSTITUTE_SOUND = "assets/engine basics/SCENE.ogg";
    static constexpr const char* SUBSTITUTE_FONT = "assets/engine basics/OpenSans-Regular.ttf";
    // Font sizes outside this range wrap around or ask FreeType for enormous bitmaps.
    static constexpr int MIN_FONT_SIZE = 1;
    static constexpr int MAX_FONT_SIZE = 1024;

    Kind kind = Kind::Texture;
    std::string id;
    // The file the resource is made from: an image, a sampler definition, a sound or a font.
    std::string path;
    // The substitution warning for a texture, sound or font that names no file; else empty.
    std::string warning;
    bool stream = false;  // audio: play through queued buffers
    int size = 24;        // font: pixel height

    // "type" chooses the kind ("texture", "textureSampler", "audio" or "font", compared
    // exactly); any other word, or none, stops with "invalid asset type".
    static AssetDefinition read(const velk::JsonEntry& json);
    // The keys of one kind, "type" unread: "id", then "src", then "stream" or "size".
    static AssetDefinition read(const velk::JsonEntry& json, Kind kind);
};

// A texture-sampler definition file: a cell of an image, in the image's pixels.
struct TextureSamplerDefinition {
    std::string imagePath;
    float u = 0.0f;
    float v = 0.0f;
    float width = 256.0f;
    float height = 256.0f;
    // Set, with the fallback cell over the substitute image, when the file is missing or
    // does not parse.
    std::string warning;

    // "t" is relative to the folder of the definition; without "t" the cell lies on the
    // substitute image. A root that is not an object or null, or a wrong value, stops.
    static TextureSamplerDefinition read(const std::string& definitionPath);
};
