/*
 * Builds a glyph quad from a FreeType slot: the bitmap's offsets from the pen place the four
 * corners in pixels around the baseline, with texture coordinates spanning the whole glyph
 * texture.
 */
#include "engine/graphics/Glyph.h"

#include <cassert>

namespace {

Vertex cornerVertex(float x, float y, float u, float v) {
    Vertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

}  // namespace

Glyph::Glyph(FT_GlyphSlot slot, wchar_t character)
    : MeshInterface(GL_QUADS), advance(slot->advance), metrics(slot->metrics), character(character) {
    assert(slot != nullptr);
    autoRelease = false;
    const float left = static_cast<float>(slot->bitmap_left);
    const float top = static_cast<float>(slot->bitmap_top);
    const float right = left + static_cast<float>(slot->bitmap.width);
    // Example: bitmap_left 1, bitmap_top 10 and an 8 x 12 bitmap give x from 1 to 9 and y from 10
    // down to -2, below the baseline.
    const float bottom = top - static_cast<float>(slot->bitmap.rows);
    // The bitmap's first row (v = 0) is the top edge, so the character stands upright.
    pushVert(cornerVertex(left, top, 0.f, 0.f));
    pushVert(cornerVertex(right, top, 1.f, 0.f));
    pushVert(cornerVertex(right, bottom, 1.f, 1.f));
    pushVert(cornerVertex(left, bottom, 0.f, 1.f));
    for (unsigned i = 0; i < 4; ++i) setNormal(i, 0.f, 0.f, 1.f);
    magFilter = GL_NEAREST;
    minFilter = GL_NEAREST;
}
