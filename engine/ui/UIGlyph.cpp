#include "engine/ui/UIGlyph.h"

#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"
#include "engine/graphics/Glyph.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace {

// A glyph without ink (a space) is a quad whose corners lie on one line: it covers no
// pixel, but each draw costs a software renderer a copy of its whole drawing state.
bool coversNothing(const Glyph& glyph) {
    if (glyph.vertices.empty()) return true;
    const auto byX = [](const Vertex& a, const Vertex& b) { return a.x < b.x; };
    const auto byY = [](const Vertex& a, const Vertex& b) { return a.y < b.y; };
    const auto [left, right] = std::minmax_element(glyph.vertices.begin(), glyph.vertices.end(), byX);
    const auto [bottom, top] = std::minmax_element(glyph.vertices.begin(), glyph.vertices.end(), byY);
    return left->x == right->x || bottom->y == top->y;
}

}  // namespace

UIGlyph::UIGlyph(BulletWorld* world, Glyph* glyph, Shader* shader, wchar_t character)
    : NodeUI(world, false), NodeShadable(shader), character(character) {
    setGlyph(glyph);
    boxSizing = 0;
}

void UIGlyph::setGlyph(Glyph* newGlyph) {
    if (glyph != nullptr) {
        contents->removeChild(glyph);
        glyph->release();  // auto-release off: the font keeps it
    }
    glyph = newGlyph;
    if (glyph == nullptr) {  // a font whose face could not be opened
        setPixelWidth(0.f);
        setPixelHeight(0.f);
        return;
    }
    contents->addChild(glyph, false);
    ++glyph->referenceCount;  // given back by setGlyph or by the contents' destructor
    // 26.6 fixed point, truncated to whole pixels.
    setPixelWidth(static_cast<float>(glyph->advance.x / 64));
    setPixelHeight(static_cast<float>(glyph->advance.y / 64));
    if (shader != nullptr) glyph->configureDefaultVertexAttributes(shader);
}

void UIGlyph::render(MatrixStack* stack, RenderOptions* options) {
    Shader* const saved = options->shader;
    applyShader(options);
    // The bitmap is drawn one texel to a pixel, unfiltered. Layouts place labels at
    // fractions of a pixel (a line is 1.2 font sizes high, centring halves); half-way
    // between pixels the pixel centres fall on the texels' edges and a glyph comes out
    // a row or column shifted, the first wrapped round to the far side. So the origin
    // goes to the nearest whole unit: the interface is drawn one unit to a pixel.
    stack->pushMatrix();
    const glm::vec3 place(stack->currentModelMatrix[3]);
    const glm::vec3 offset = glm::vec3(std::round(place.x), std::round(place.y), place.z) - place;
    const glm::mat3 linear(stack->currentModelMatrix);
    if (glm::determinant(linear) != 0.f) {
        stack->applyMatrix(glm::translate(glm::mat4(1.f), glm::inverse(linear) * offset));
    }
    const bool glyphShown = glyph != nullptr && glyph->visible;
    if (glyphShown && coversNothing(*glyph)) glyph->visible = false;
    NodeUI::render(stack, options);
    if (glyphShown) glyph->visible = true;
    stack->popMatrix();
    options->shader = saved;
}
