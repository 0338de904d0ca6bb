/*
 * Wraps a FreeType face with caches keyed by character. getMeshInterfaceForChar builds a Glyph
 * from the rendered slot and attaches the texture from getTextureForChar, which renders again into
 * that same slot before copying its bitmap. renderChar sets the pixel size on every call, since
 * the one face serves every character; a FreeType failure there ends the program.
 */
#include "engine/graphics/Font.h"

#include "engine/core/Log.h"
#include "engine/core/Velk.h"
#include "engine/graphics/Glyph.h"
#include "engine/graphics/GlyphTexture.h"

#include <cstdio>

namespace {

// The value in upper-case hexadecimal, at least `digits` digits.
std::string hexDigits(unsigned long value, int digits) {
    // Example: value 26 with 2 digits gives "1A", and value 7 with 4 digits gives "0007".
    char text[24];
    std::snprintf(text, sizeof text, "%0*lX", digits, value);
    return text;
}

}  // namespace

Font::Font(const std::string& src, int size, bool autoRelease) : NodeResource(autoRelease), size(size), path(src) {
    // On failure face is nulled, so later requests return null and the destructor skips
    // FT_Done_Face.
    if (FT_New_Face(velk::freetypeLibrary, src.c_str(), 0, &face) != 0) {
        face = nullptr;
        Log::error("Couldn't load font: " + src);
    }
}

Font::~Font() {
    for (auto& entry : meshes) delete entry.second;
    for (auto& entry : textures) delete entry.second;
    if (face != nullptr) FT_Done_Face(face);
}

void Font::renderChar(wchar_t c) {
    // A bitmap font without a strike of this size, or a colour font with fixed sizes
    // only, refuses the size: what it renders then is not text of this size.
    const FT_Error sizeError = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    if (sizeError != 0) {
        velk::fatal("Font \"" + path + "\": no face at " + std::to_string(size) + " px (FreeType error 0x" +
                    hexDigits(static_cast<unsigned long>(sizeError), 2) + ")");
    }
    const FT_Error loadError = FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER);
    if (loadError != 0) {
        velk::fatal("Font \"" + path + "\": character U+" + hexDigits(static_cast<unsigned long>(c), 4) +
                    " cannot be rendered at " + std::to_string(size) + " px (FreeType error 0x" +
                    hexDigits(static_cast<unsigned long>(loadError), 2) + ")");
    }
}

GlyphTexture* Font::getTextureForChar(wchar_t c) {
    if (face == nullptr) return nullptr;
    // Rendered before the cache lookup, so the slot holds c afterwards even on a hit, for callers
    // that read it, such as the glyph built next.
    renderChar(c);
    auto found = textures.find(c);
    if (found != textures.end()) return found->second;
    auto* texture = new GlyphTexture(face->glyph->bitmap, path);
    texture->src = std::string(1, static_cast<char>(c & 0xFF));  // a label only
    textures[c] = texture;
    texture->load();
    return texture;
}

Glyph* Font::getMeshInterfaceForChar(wchar_t c) {
    auto found = meshes.find(c);
    if (found != meshes.end()) return found->second;
    if (face == nullptr) return nullptr;
    renderChar(c);
    auto* glyph = new Glyph(face->glyph, c);
    glyph->autoRelease = false;
    glyph->pushTexture2D(getTextureForChar(c));
    meshes[c] = glyph;
    glyph->load();
    return glyph;
}

void Font::load() {
    for (auto& entry : meshes) entry.second->load();
    for (auto& entry : textures) entry.second->load();
}

void Font::unload() {
    for (auto& entry : textures) entry.second->unload();
    for (auto& entry : meshes) entry.second->unload();
}
