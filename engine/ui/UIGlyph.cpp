#include "engine/ui/UIGlyph.h"

#include "engine/core/RenderOptions.h"
#include "engine/graphics/Glyph.h"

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
    NodeUI::render(stack, options);
    options->shader = saved;
}
