// Texts of the colour-effect components and the blur shader, letter for letter, and
// the HSV component's setters, without a GL context.
#include "engine/graphics/shader/BlurShader.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponentDepth.h"
#include "engine/graphics/shader/ShaderComponentHsv.h"
#include "engine/graphics/shader/ShaderComponentNormals.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Expected out-colour text of the HSV component. outColor is converted to HSV, the hue uniform is
// added, and saturation and value are multiplied by theirs. It is then converted back, with the
// original alpha kept from outColor.w.
const std::string HSV_OUT_COLOR_MOD =
    "// convert current outColor to HSV\n"
    "vec4 hsvOutColor = outColor;\n"
    "{vec4 hsvK = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);\n"
    "vec4 hsvP = mix(vec4(hsvOutColor.bg, hsvK.wz), vec4(hsvOutColor.gb, hsvK.xy), step(hsvOutColor.b, hsvOutColor.g));\n"
    "vec4 hsvQ = mix(vec4(hsvP.xyw, hsvOutColor.r), vec4(hsvOutColor.r, hsvP.yzx), step(hsvP.x, hsvOutColor.r));\n"
    "float hsvD = hsvQ.x - min(hsvQ.w, hsvQ.y);\n"
    "float hsvE = 1.0e-10;\n"
    "hsvOutColor = vec4(abs(hsvQ.z + (hsvQ.w - hsvQ.y) / (6.0 * hsvD + hsvE)), hsvD / (hsvQ.x + hsvE), hsvQ.x, 1);\n"
    "};\n"
    "// modify hsv here\n"
    "hsvOutColor.r += hue;\n"
    "hsvOutColor.g *= saturation;\n"
    "hsvOutColor.b *= value;\n"
    "// convert back\n"
    "{vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);\n"
    "vec3 p = abs(fract(hsvOutColor.xxx + K.xyz) * 6.0 - K.www);\n"
    "vec3 rgbOutColor =  hsvOutColor.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), hsvOutColor.y);\n"
    "outColor = vec4(rgbOutColor.rgb, outColor.w);\n"
    "};\n";

// One row per effect component: a maker bound to a shader, its expected texts, and the exact
// length of its out-colour text.
struct ComponentTexts {
    const char* name;
    std::function<ShaderComponent*(ComponentShaderBase*)> make;
    std::string vertexDeclarations;
    std::string fragmentDeclarations;
    std::string outColorMod;
    size_t outColorModLength;
};

// Each component declares its define in both stages and adds no vertex or fragment body; only Hsv
// also declares uniforms. A new component points at its shader, is not loaded and starts dirty.
TEST(EffectShaderComponents, TextsAtTheFivePlaces) {
    const std::vector<ComponentTexts> table = {
        {"Hsv", [](ComponentShaderBase* s) { return new ShaderComponentHsv(s, 0.1f, 0.2f, 0.3f); },
         "#define SHADER_COMPONENT_HSV\n",
         "#define SHADER_COMPONENT_HSV\n"
         "uniform float hue;\n"
         "uniform float saturation;\n"
         "uniform float value;\n",
         HSV_OUT_COLOR_MOD, 876},
        {"Depth", [](ComponentShaderBase* s) { return new ShaderComponentDepth(s); },
         "#define SHADER_COMPONENT_DEPTH\n", "#define SHADER_COMPONENT_DEPTH\n",
         "float zbuffer = gl_FragCoord.w;\n"
         "outColor*=vec4(zbuffer, zbuffer, zbuffer, 1.0);\n",
         80},
        {"Normals", [](ComponentShaderBase* s) { return new ShaderComponentNormals(s); },
         "#define SHADER_COMPONENT_NORMAL\n", "#define SHADER_COMPONENT_NORMAL\n",
         "vec3 outNormal = vec3(fragNormal.rgb) * 0.5 + vec3(0.5);\n"
         "outColor*=vec4(outNormal, 1.0);\n",
         89},
    };
    for (const ComponentTexts& row : table) {
        SCOPED_TRACE(row.name);
        ComponentShaderBase shader(false);
        // The component is not in shader.components, so the unique_ptr deletes it; being declared
        // after the shader, it is destroyed first.
        std::unique_ptr<ShaderComponent> component(row.make(&shader));
        EXPECT_EQ(component->getVertexDeclarations(), row.vertexDeclarations);
        EXPECT_EQ(component->getFragmentDeclarations(), row.fragmentDeclarations);
        EXPECT_EQ(component->getVertexBody(), "");
        EXPECT_EQ(component->getFragmentBody(), "");
        EXPECT_EQ(component->getOutColorMod(), row.outColorMod);
        // The length pins the exact byte count, including every newline.
        EXPECT_EQ(component->getOutColorMod().size(), row.outColorModLength);
        EXPECT_EQ(component->shader, &shader);
        EXPECT_FALSE(component->loaded);
        EXPECT_TRUE(component->dirty);
    }
}

// The constructor stores the three values untouched and leaves each uniform location at -1. Both
// setters store the new value and set the dirty flag on the component and on its shader.
TEST(EffectShaderComponents, HsvKeepsItsValuesAndSettersMakeBothLevelsDirty) {
    ComponentShaderBase shader(false);
    ShaderComponentHsv hsv(&shader, 2.5f, 0.5f, -1.0f);
    EXPECT_EQ(hsv.hue, 2.5f);  // reduced only at upload
    EXPECT_EQ(hsv.saturation, 0.5f);
    EXPECT_EQ(hsv.value, -1.0f);
    EXPECT_EQ(hsv.hueLocation, -1);
    EXPECT_EQ(hsv.saturationLocation, -1);
    EXPECT_EQ(hsv.valueLocation, -1);

    using Setter = void (ShaderComponentHsv::*)(float);
    for (Setter setter : {&ShaderComponentHsv::setSaturation, &ShaderComponentHsv::setValue}) {
        shader.dirty = false;
        hsv.dirty = false;
        (hsv.*setter)(0.25f);
        EXPECT_TRUE(shader.dirty);
        EXPECT_TRUE(hsv.dirty);
    }
    EXPECT_EQ(hsv.saturation, 0.25f);
    EXPECT_EQ(hsv.value, 0.25f);
    // The loop leaves hue alone.
    EXPECT_EQ(hsv.hue, 2.5f);
}

// clean clears the component's own flag but sets its shader's, so a shader holding a depth or
// normals component uploads again at each clean.
TEST(EffectShaderComponents, DepthAndNormalsLeaveTheirShaderDirtyAfterEveryClean) {
    ComponentShaderBase shader(false);
    ShaderComponentDepth depth(&shader);
    ShaderComponentNormals normals(&shader);
    for (ShaderComponent* component : {static_cast<ShaderComponent*>(&depth), static_cast<ShaderComponent*>(&normals)}) {
        shader.dirty = false;
        component->dirty = false;
        component->clean(nullptr, nullptr, nullptr);
        EXPECT_TRUE(shader.dirty);
        EXPECT_FALSE(component->dirty);
    }
}

// The blur texts are fixed and built by static functions, and a constructed BlurShader holds
// exactly them. It starts unloaded with programId 0 and no geometry stage, with autoRelease set.
// The fragment averages a 9 by 9 grid of taps spaced 1/2000 apart, each weighted 1/81.
TEST(BlurShaderTexts, FixedTextsLetterForLetter) {
    const std::string vertex =
        "#version 150\n"
        "#extension GL_ARB_explicit_attrib_location : enable\n"
        "layout(location = 1) in vec2 aVertexPosition;\n"
        "layout(location = 2) in vec2 aVertexUVs;\n"
        "out vec2 Texcoord;\n"
        "void main() {\n"
        "Texcoord = aVertexUVs;\n"
        "gl_Position = vec4(aVertexPosition, 0.0, 1.0);\n"
        "}";
    const std::string fragment =
        "#version 150\n"
        "in vec2 Texcoord;\n"
        "out vec4 outColor;\n"
        "uniform sampler2D texFramebuffer;\n"
        "const float blurSizeH = 1.0 / 2000.0;\n"
        "const float blurSizeV = 1.0 / 2000.0;\n"
        "void main() {\n"
        "vec4 sum = vec4(0.0);\n"
        "for (int x = -4; x <= 4; x++)\n"
        "for (int y = -4; y <= 4; y++)\n"
        "sum += texture(\n"
        "texFramebuffer,\n"
        "vec2(Texcoord.x + x * blurSizeH, Texcoord.y + y * blurSizeV)\n"
        ") / 81.0;\n"
        "outColor = sum;\n"
        "}\n";
    EXPECT_EQ(BlurShader::buildVertexShaderText(), vertex);
    // The sizes pin the exact byte counts, including the vertex text's missing final newline and
    // the fragment text's trailing one.
    EXPECT_EQ(BlurShader::buildVertexShaderText().size(), 256u);
    EXPECT_EQ(BlurShader::buildFragmentShaderText(), fragment);
    EXPECT_EQ(BlurShader::buildFragmentShaderText().size(), 377u);

    BlurShader shader;
    EXPECT_EQ(shader.vertSource, vertex);
    EXPECT_EQ(shader.fragSource, fragment);
    EXPECT_FALSE(shader.loaded);
    EXPECT_EQ(shader.programId, 0u);
    EXPECT_FALSE(shader.hasGeometryShader);
    EXPECT_TRUE(shader.autoRelease);
}

}  // namespace
