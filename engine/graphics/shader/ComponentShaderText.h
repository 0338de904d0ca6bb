// ComponentShaderText.h: the ready-made text shader: the text component, then the
// projection component. Built, compiled and loaded by its constructor, so a GL
// context must be current. Depends on ComponentShaderBase, ShaderComponentText,
// ShaderComponentMVP.
#pragma once

#include "engine/graphics/shader/ComponentShaderBase.h"

class ShaderComponentText;

class ComponentShaderText : public ComponentShaderBase {
public:
    // The first component, for setting the colour; owned through the component list.
    ShaderComponentText* textComponent;

    // Always auto-release.
    ComponentShaderText();
};
