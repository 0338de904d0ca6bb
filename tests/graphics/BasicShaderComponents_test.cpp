// Texts of the basic shader components, letter for letter, without a GL context.
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponentAlpha.h"
#include "engine/graphics/shader/ShaderComponentMVP.h"
#include "engine/graphics/shader/ShaderComponentText.h"
#include "engine/graphics/shader/ShaderComponentTexture.h"
#include "engine/graphics/shader/ShaderComponentTint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Concatenates the pieces with no separator added, so each piece must carry its own newline; the
// last line of a shader text ("}") has none.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

// Up to five samplers are blended. The first texture replaces modFrag, and each later one is mixed
// in at 0.5, so the newest texture always weighs half. With three textures, t2 gets 0.5 and t0 and
// t1 get 0.25 each.
const std::string TEXTURE_BODY = joinLines({
    "if(numTextures > 0){\n",
    "\tif (numTextures > 0){\n",
    "\t\tmodFrag = vec4(texture(textureSampler[0], fragUV).rgba);\n",
    "\t}\n",
    "\tif (numTextures > 1){\n",
    "\t\tmodFrag = mix(modFrag, texture(textureSampler[1], fragUV).rgba, 0.5);\n",
    "\t}\n",
    "\tif (numTextures > 2){\n",
    "\t\tmodFrag = mix(modFrag, texture(textureSampler[2], fragUV).rgba, 0.5);\n",
    "\t}\n",
    "\tif (numTextures > 3){\n",
    "\t\tmodFrag = mix(modFrag, texture(textureSampler[3], fragUV).rgba, 0.5);\n",
    "\t}\n",
    "\tif (numTextures > 4){\n",
    "\t\tmodFrag = mix(modFrag, texture(textureSampler[4], fragUV).rgba, 0.5);\n",
    "\t}\n",
    "}\n",
});

// MVP emits this same block in both vertex and fragment declarations.
const std::string MVP_DECLARATIONS =
    "#define SHADER_COMPONENT_MVP\n"
    "uniform mat4 modelMat;\n"
    "uniform mat4 viewMat;\n"
    "uniform mat4 projectionMat;\n"
    "uniform mat4 MVP;\n";

// The sampler uniforms sit under #ifndef TEXTURE_COMPONENT, so a shader that also has the texture
// component, which defines that macro, does not declare them twice.
const std::string TEXT_DECLARATIONS =
    "#define SHADER_COMPONENT_TEXT\n"
    "#ifndef TEXTURE_COMPONENT\n"
    "uniform sampler2D textureSampler[5];\n"
    "uniform int numTextures;\n"
    "#endif\n"
    "uniform vec3 textColor;\n";

// The text colour comes from textColor and its alpha from the first texture's red channel. With no
// textures textModFrag stays all zero, so the later outColor *= textModFrag gives transparent
// black.
const std::string TEXT_BODY =
    "vec4 textModFrag = vec4(0, 0, 0, 0);\n"
    "if(numTextures > 0){\n"
    "textModFrag = vec4(textColor.rgb, texture(textureSampler[0], fragUV).r);\n"
    "}\n";

// One row per component: a factory bound to the owning shader, then the five texts it must
// produce.
struct ComponentTexts {
    const char* name;
    std::function<ShaderComponent*(ComponentShaderBase*)> make;
    std::string vertexDeclarations;
    std::string fragmentDeclarations;
    std::string vertexBody;
    std::string fragmentBody;
    std::string outColorMod;
};

// The five places are vertex declarations, fragment declarations, vertex body, fragment body and
// the out-colour modification. An empty expected string means the component contributes nothing
// there.
TEST(BasicShaderComponents, TextsAtTheFivePlaces) {
    const std::vector<ComponentTexts> table = {
        {"MVP", [](ComponentShaderBase* s) { return new ShaderComponentMVP(s); },
         MVP_DECLARATIONS, MVP_DECLARATIONS, "\tgl_Position = MVP * vec4(aVertexPosition, 1.0);\n", "", ""},
        {"Texture", [](ComponentShaderBase* s) { return new ShaderComponentTexture(s); },
         "#define TEXTURE_COMPONENT\n",
         "#define TEXTURE_COMPONENT\n"
         "uniform sampler2D textureSampler[5];\n"
         "uniform int numTextures;\n",
         "", TEXTURE_BODY, "outColor *= modFrag;\n"},
        {"Tint", [](ComponentShaderBase* s) { return new ShaderComponentTint(s, 0.1f, 0.2f, 0.3f); },
         "#define SHADER_COMPONENT_TINT\n",
         "#define SHADER_COMPONENT_TINT\n"
         "uniform float tintRed;\n"
         "uniform float tintGreen;\n"
         "uniform float tintBlue;\n",
         "", "",
         "// modify rgb\n"
         "outColor.r += tintRed;\n"
         "outColor.g += tintGreen;\n"
         "outColor.b += tintBlue;\n"},
        {"Alpha", [](ComponentShaderBase* s) { return new ShaderComponentAlpha(s, 0.5f); },
         "#define SHADER_COMPONENT_ALPHA\n",
         "#define SHADER_COMPONENT_ALPHA\n"
         "uniform float alpha;\n",
         "", "",
         "// multiply alpha\n"
         "outColor.w *= alpha;\n"},
        {"Text", [](ComponentShaderBase* s) { return new ShaderComponentText(s); },
         "#define SHADER_COMPONENT_TEXT\n",
         TEXT_DECLARATIONS,
         "", TEXT_BODY, "outColor *= textModFrag;\n"},
    };
    // Each row gets a fresh shader, so no component sees another's state.
    for (const ComponentTexts& row : table) {
        SCOPED_TRACE(row.name);
        ComponentShaderBase shader(false);
        // The component is not added to shader.components; the unique_ptr alone deletes it at the
        // end of the iteration.
        std::unique_ptr<ShaderComponent> component(row.make(&shader));
        EXPECT_EQ(component->getVertexDeclarations(), row.vertexDeclarations);
        EXPECT_EQ(component->getFragmentDeclarations(), row.fragmentDeclarations);
        EXPECT_EQ(component->getVertexBody(), row.vertexBody);
        EXPECT_EQ(component->getFragmentBody(), row.fragmentBody);
        EXPECT_EQ(component->getOutColorMod(), row.outColorMod);
        // The component must remember the shader it was built for.
        EXPECT_EQ(component->shader, &shader);
        // A new component starts unloaded and marked dirty.
        EXPECT_FALSE(component->loaded);
        EXPECT_TRUE(component->dirty);
    }
}

// The constructors keep their channel values as given, negative and above one included; no
// clamping is expected.
TEST(BasicShaderComponents, ConstructionKeepsValuesAndNoLocations) {
    ComponentShaderBase shader(false);
    ShaderComponentTint tint(&shader, 0.25f, -0.5f, 2.0f);
    EXPECT_EQ(tint.red, 0.25f);
    EXPECT_EQ(tint.green, -0.5f);
    EXPECT_EQ(tint.blue, 2.0f);
    // -1 is GL's "no such uniform" location, so nothing is looked up at construction.
    EXPECT_EQ(tint.redLocation, -1);
    EXPECT_EQ(tint.greenLocation, -1);
    EXPECT_EQ(tint.blueLocation, -1);
    ShaderComponentAlpha alpha(&shader, 0.75f);
    EXPECT_EQ(alpha.alpha, 0.75f);
    EXPECT_EQ(alpha.alphaLocation, -1);
}

// The discard line is written through a stream in its default float format: six significant
// digits, no trailing zeros, and exponent form once the value needs it.
TEST(BasicShaderComponents, DiscardThresholdInTheStreamsDefaultFormat) {
    struct Case {
        float threshold;
        // The expected line that follows the texture body, or nothing.
        const char* line;  // after the texture body; "" for none
    };
    const Case cases[] = {
        {-1.0f, ""},
        {-0.001f, ""},
        {0.0f, "if(modFrag.a <= 0){discard;}\n"},
        {0.5f, "if(modFrag.a <= 0.5){discard;}\n"},
        {0.25f, "if(modFrag.a <= 0.25){discard;}\n"},
        {0.1f, "if(modFrag.a <= 0.1){discard;}\n"},
        {1.0f / 3.0f, "if(modFrag.a <= 0.333333){discard;}\n"},
        {1.0f, "if(modFrag.a <= 1){discard;}\n"},
        {1234567.0f, "if(modFrag.a <= 1.23457e+06){discard;}\n"},
    };
    ComponentShaderBase shader(false);
    ShaderComponentTexture texture(&shader);
    // The default of -1 means a texture component never discards unless a threshold is set.
    EXPECT_EQ(texture.alphaDiscardThreshold, -1.0f);
    for (const Case& c : cases) {
        // The same component is reused, so each getFragmentBody call must reflect the current
        // threshold and not a cached text.
        texture.alphaDiscardThreshold = c.threshold;
        EXPECT_EQ(texture.getFragmentBody(), TEXTURE_BODY + c.line) << c.threshold;
    }
}

// The interface background shader: MVP, Texture, Tint, Alpha.
TEST(BasicShaderComponents, BackgroundShaderTextsByteForByte) {
    // The vertex text is the fixed header, then each component's vertex declarations in list
    // order, then main with the fixed varyings copy and each vertex body.
    const std::string vertex = joinLines({
        "#version 150\n",
        "in vec3 aVertexPosition;\n",
        "in vec4 aVertexColor;\n",
        "in vec3 aVertexNormals;\n",
        "in vec2 aVertexUVs;\n",
        "out vec3 fragVert;\n",
        "out vec3 fragNormal;\n",
        "out vec4 fragColor;\n",
        "out vec2 fragUV;\n",
        "#define SHADER_COMPONENT_MVP\n",
        "uniform mat4 modelMat;\n",
        "uniform mat4 viewMat;\n",
        "uniform mat4 projectionMat;\n",
        "uniform mat4 MVP;\n",
        "#define TEXTURE_COMPONENT\n",
        "#define SHADER_COMPONENT_TINT\n",
        "#define SHADER_COMPONENT_ALPHA\n",
        "void main(){\n",
        "\tfragVert= aVertexPosition;\n",
        "\tfragNormal = aVertexNormals;\n",
        "\tfragColor= aVertexColor;\n",
        "\tfragUV = aVertexUVs;\n",
        "\tgl_Position = MVP * vec4(aVertexPosition, 1.0);\n",
        "}",
    });
    // The fragment main sets modFrag from fragColor, appends the fragment bodies, resets outColor
    // to vec4(1), then applies each out-colour modification in list order.
    const std::string fragment = joinLines({
        "#version 150\n",
        "in vec3 fragVert;\n",
        "in vec3 fragNormal;\n",
        "in vec4 fragColor;\n",
        "in vec2 fragUV;\n",
        "out vec4 outColor;\n",
        MVP_DECLARATIONS,
        "#define TEXTURE_COMPONENT\n",
        "uniform sampler2D textureSampler[5];\n",
        "uniform int numTextures;\n",
        "#define SHADER_COMPONENT_TINT\n",
        "uniform float tintRed;\n",
        "uniform float tintGreen;\n",
        "uniform float tintBlue;\n",
        "#define SHADER_COMPONENT_ALPHA\n",
        "uniform float alpha;\n",
        "void main(){\n",
        "vec4 modFrag = fragColor;\n",
        TEXTURE_BODY,
        "outColor = vec4(1);\n",
        "outColor *= modFrag;\n",
        "// modify rgb\n",
        "outColor.r += tintRed;\n",
        "outColor.g += tintGreen;\n",
        "outColor.b += tintBlue;\n",
        "// multiply alpha\n",
        "outColor.w *= alpha;\n",
        "}",
    });
    ComponentShaderBase shader(false);
    shader.components.push_back(new ShaderComponentMVP(&shader));
    shader.components.push_back(new ShaderComponentTexture(&shader));
    shader.components.push_back(new ShaderComponentTint(&shader, 0.f, 0.f, 0.f));
    shader.components.push_back(new ShaderComponentAlpha(&shader, 1.f));
    // The assembled texts are read back from vertSource and fragSource; only their contents are
    // checked here.
    shader.compileShader();
    EXPECT_EQ(shader.vertSource, vertex);
    EXPECT_EQ(shader.fragSource, fragment);
    // The byte and newline counts cross-check the literals, so an edit to a shared constant shows
    // up as a length change.
    EXPECT_EQ(vertex.size(), 557u);
    EXPECT_EQ(fragment.size(), 1173u);
    EXPECT_EQ(std::count(vertex.begin(), vertex.end(), '\n'), 23);  // 24 lines
    EXPECT_EQ(std::count(fragment.begin(), fragment.end(), '\n'), 47);  // 48 lines
}

// The text shader's components, text then MVP, as the ready-made text shader lists
// them (that one needs a context to build, so the same list is assembled here).
TEST(BasicShaderComponents, TextShaderTextsByteForByte) {
    // With text listed before MVP, the text component's vertex declaration comes first, ahead of
    // the MVP block.
    const std::string vertex = joinLines({
        "#version 150\n",
        "in vec3 aVertexPosition;\n",
        "in vec4 aVertexColor;\n",
        "in vec3 aVertexNormals;\n",
        "in vec2 aVertexUVs;\n",
        "out vec3 fragVert;\n",
        "out vec3 fragNormal;\n",
        "out vec4 fragColor;\n",
        "out vec2 fragUV;\n",
        "#define SHADER_COMPONENT_TEXT\n",
        MVP_DECLARATIONS,
        "void main(){\n",
        "\tfragVert= aVertexPosition;\n",
        "\tfragNormal = aVertexNormals;\n",
        "\tfragColor= aVertexColor;\n",
        "\tfragUV = aVertexUVs;\n",
        "\tgl_Position = MVP * vec4(aVertexPosition, 1.0);\n",
        "}",
    });
    // The text shader has no texture component, so the sampler uniforms inside TEXT_DECLARATIONS's
    // #ifndef block stay in the source.
    const std::string fragment = joinLines({
        "#version 150\n",
        "in vec3 fragVert;\n",
        "in vec3 fragNormal;\n",
        "in vec4 fragColor;\n",
        "in vec2 fragUV;\n",
        "out vec4 outColor;\n",
        TEXT_DECLARATIONS,
        MVP_DECLARATIONS,
        "void main(){\n",
        "vec4 modFrag = fragColor;\n",
        TEXT_BODY,
        "outColor = vec4(1);\n",
        "outColor *= textModFrag;\n",
        "}",
    });
    ComponentShaderBase shader(false);
    auto* text = new ShaderComponentText(&shader);
    shader.components.push_back(text);
    shader.components.push_back(new ShaderComponentMVP(&shader));
    shader.compileShader();
    EXPECT_EQ(shader.vertSource, vertex);
    EXPECT_EQ(shader.fragSource, fragment);
    EXPECT_EQ(vertex.size(), 500u);
    EXPECT_EQ(fragment.size(), 592u);
    EXPECT_EQ(std::count(vertex.begin(), vertex.end(), '\n'), 21);  // 22 lines
    EXPECT_EQ(std::count(fragment.begin(), fragment.end(), '\n'), 25);  // 26 lines

    // Black until a colour is set; no locations before a load.
    for (float channel : text->color) EXPECT_EQ(channel, 0.f);
    // All three uniform locations stay at -1 until a load looks them up.
    for (GLint location : {text->numTexturesLocation, text->textColorLocation, text->textureSamplerLocation}) {
        EXPECT_EQ(location, -1);
    }
    // setColor marks the component and its shader for upload.
    shader.dirty = false;
    text->dirty = false;
    text->setColor(0.25f, 0.5f, 1.f);
    EXPECT_EQ(text->color[0], 0.25f);
    EXPECT_EQ(text->color[1], 0.5f);
    EXPECT_EQ(text->color[2], 1.f);
    EXPECT_TRUE(text->dirty);
    EXPECT_TRUE(shader.dirty);
}

}  // namespace
