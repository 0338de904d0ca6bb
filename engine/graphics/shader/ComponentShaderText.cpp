/*
 * Builds the fixed text shader with the text component first and the MVP component second, then
 * stores its texts and loads it at construction, which needs a current GL context.
 */
#include "engine/graphics/shader/ComponentShaderText.h"

#include "engine/graphics/shader/ShaderComponentMVP.h"
#include "engine/graphics/shader/ShaderComponentText.h"

ComponentShaderText::ComponentShaderText() : ComponentShaderBase(true), textComponent(new ShaderComponentText(this)) {
    components.push_back(textComponent);
    components.push_back(new ShaderComponentMVP(this));
    compileShader();
    ComponentShaderBase::load();
}
