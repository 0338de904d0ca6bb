/*
 * Adjusts the finished output colour in HSV space. getOutColorMod converts OUT_COLOR to HSV, adds
 * the hue uniform, multiplies the saturation and value uniforms, converts back and restores the
 * original alpha. configureUniforms uploads the three fields into locations fetched at load, and
 * the setters store a value and call makeDirty so that the next clean sends it.
 */
#include "engine/graphics/shader/ShaderComponentHsv.h"

#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/GLSLVocabulary.h"

#include <cmath>

ShaderComponentHsv::ShaderComponentHsv(ComponentShaderBase* shader, float hue, float saturation, float value)
    : ShaderComponent(shader), hue(hue), saturation(saturation), value(value) {}

void ShaderComponentHsv::setSaturation(float saturation) {
    this->saturation = saturation;
    makeDirty();
}

void ShaderComponentHsv::setValue(float value) {
    this->value = value;
    makeDirty();
}

void ShaderComponentHsv::load() {
    if (!loaded) {
        hueLocation = uniformLocation(UNIFORM_HUE);
        saturationLocation = uniformLocation(UNIFORM_SATURATION);
        valueLocation = uniformLocation(UNIFORM_VALUE);
    }
    ShaderComponent::load();
}

std::string ShaderComponentHsv::getVertexDeclarations() {
    return GLSL_DEFINE + SHADER_COMPONENT_HSV + GLSL_NEWLINE;
}

std::string ShaderComponentHsv::getFragmentDeclarations() {
    return GLSL_DEFINE + SHADER_COMPONENT_HSV + GLSL_NEWLINE +
           "uniform float " + UNIFORM_HUE + GLSL_LINE_END +
           "uniform float " + UNIFORM_SATURATION + GLSL_LINE_END +
           "uniform float " + UNIFORM_VALUE + GLSL_LINE_END;
}

std::string ShaderComponentHsv::getVertexBody() { return GLSL_EMPTY; }

std::string ShaderComponentHsv::getFragmentBody() { return GLSL_EMPTY; }

// Branch-free RGB to HSV and back; e keeps greys (d = 0) from dividing by zero.
std::string ShaderComponentHsv::getOutColorMod() {
    // Each conversion sits in its own braces, so hsvK, hsvP, hsvQ, K and p stay local and cannot
    // clash with other components' text; only hsvOutColor outlives them. The alpha of 1 set during
    // conversion is discarded when OUT_COLOR is rebuilt with its own .w. Hue is measured in turns,
    // and fract in the back conversion wraps the sum: 0.9 plus a hue of 0.3 gives 1.2, which is
    // read as 0.2.
    return "// convert current " + OUT_COLOR + " to HSV" + GLSL_NEWLINE +
           "vec4 hsvOutColor = " + OUT_COLOR + GLSL_LINE_END +
           "{vec4 hsvK = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0)" + GLSL_LINE_END +
           "vec4 hsvP = mix(vec4(hsvOutColor.bg, hsvK.wz), vec4(hsvOutColor.gb, hsvK.xy), "
           "step(hsvOutColor.b, hsvOutColor.g))" + GLSL_LINE_END +
           "vec4 hsvQ = mix(vec4(hsvP.xyw, hsvOutColor.r), vec4(hsvOutColor.r, hsvP.yzx), "
           "step(hsvP.x, hsvOutColor.r))" + GLSL_LINE_END +
           "float hsvD = hsvQ.x - min(hsvQ.w, hsvQ.y)" + GLSL_LINE_END +
           "float hsvE = 1.0e-10" + GLSL_LINE_END +
           "hsvOutColor = vec4(abs(hsvQ.z + (hsvQ.w - hsvQ.y) / (6.0 * hsvD + hsvE)), "
           "hsvD / (hsvQ.x + hsvE), hsvQ.x, 1)" + GLSL_LINE_END +
           "}" + GLSL_LINE_END +
           "// modify hsv here" + GLSL_NEWLINE +
           "hsvOutColor.r += " + UNIFORM_HUE + GLSL_LINE_END +
           "hsvOutColor.g *= " + UNIFORM_SATURATION + GLSL_LINE_END +
           "hsvOutColor.b *= " + UNIFORM_VALUE + GLSL_LINE_END +
           "// convert back" + GLSL_NEWLINE +
           "{vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0)" + GLSL_LINE_END +
           "vec3 p = abs(fract(hsvOutColor.xxx + K.xyz) * 6.0 - K.www)" + GLSL_LINE_END +
           "vec3 rgbOutColor =  hsvOutColor.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), hsvOutColor.y)" +
           GLSL_LINE_END +
           OUT_COLOR + " = vec4(rgbOutColor.rgb, " + OUT_COLOR + ".w)" + GLSL_LINE_END +
           "}" + GLSL_LINE_END;
}

void ShaderComponentHsv::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {
    // Whole turns off, into (0, 1], as subtracting 1 while above 1 would; fmod keeps
    // that exact and finite for hues too large for the subtraction to change them.
    if (!std::isfinite(hue)) {
        // A NaN or infinite hue would turn the whole colour into NaN; 0 leaves the hue unchanged
        // instead.
        hue = 0.0f;
    } else if (hue > 1.0f) {
        // For example, 2.25 becomes 0.25, and exactly 3 gives 0, which becomes 1, a full turn that
        // looks the same as 0. Hues at or below 1, negatives included, are sent unchanged.
        hue = std::fmod(hue, 1.0f);
        if (hue == 0.0f) hue = 1.0f;
    }
    // With locations of -1 (no program), these calls do nothing.
    glUniform1f(hueLocation, hue);
    glUniform1f(saturationLocation, saturation);
    glUniform1f(valueLocation, value);
}
