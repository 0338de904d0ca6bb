// Font.h: one font file opened as a FreeType face in velk::freetypeLibrary at one pixel
// height, with lazy per-character caches of glyph quads and glyph textures.
// Depends on NodeResource, Glyph, GlyphTexture, Log and FreeType (Velk.h).
#pragma once

#include "engine/core/NodeResource.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>

class Glyph;
class GlyphTexture;

// Owns every cached glyph and glyph texture; entries live as long as the font.
// Building them needs the GL context current. The face's glyph slot is shared state:
// every character request renders into it.
class Font : public NodeResource {
public:
    FT_Face face = nullptr;
    float lineSpacing = 1.2f;  // line height is size x lineSpacing pixels
    std::map<wchar_t, GlyphTexture*> textures;
    std::map<wchar_t, Glyph*> meshes;
    int size;  // nominal pixel height; the width follows it

    // Opens face 0 of src; a file that cannot be opened is the error
    // "Couldn't load font: <src>" (fatal while Log::throwOnError is set).
    Font(const std::string& src, int size, bool autoRelease);
    // Deletes the glyphs first (they give their texture references back), then the textures.
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Renders c into the face's slot on every call; builds and loads the texture once.
    // Null when the face could not be opened.
    GlyphTexture* getTextureForChar(wchar_t c);
    // Served from the cache without touching FreeType; null when the face could not be opened.
    Glyph* getMeshInterfaceForChar(wchar_t c);

    // Pass the call on to the cached glyphs and textures; the font's own flag stays.
    void load() override;
    void unload() override;

    // Sets the face to the font's size and renders c into the face's glyph slot (a
    // character missing from the face renders as its missing-glyph shape). A face that
    // cannot be set at that size, or a character that cannot be rendered at it, is a
    // fatal content error naming the font and the size. The text labels measure through it.
    void renderChar(wchar_t c);

private:
    std::string path;  // kept only to name the font in errors
};
