// Texts of the basic shader components, letter for letter, without a GL context.
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponentAlpha.h"
#include "engine/graphics/shader/ShaderComponentMVP.h"
#include "engine/graphics/shader/ShaderComponentTint.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string MVP_DECLARATIONS =
    "#define SHADER_COMPONENT_MVP\n"
    "uniform mat4 modelMat;\n"
    "uniform mat4 viewMat;\n"
    "uniform mat4 projectionMat;\n"
    "uniform mat4 MVP;\n";

struct ComponentTexts {
    const char* name;
    std::function<ShaderComponent*(ComponentShaderBase*)> make;
    std::string vertexDeclarations;
    std::string fragmentDeclarations;
    std::string vertexBody;
    std::string fragmentBody;
    std::string outColorMod;
};

TEST(BasicShaderComponents, TextsAtTheFivePlaces) {
    const std::vector<ComponentTexts> table = {
        {"MVP", [](ComponentShaderBase* s) { return new ShaderComponentMVP(s); },
         MVP_DECLARATIONS, MVP_DECLARATIONS, "\tgl_Position = MVP * vec4(aVertexPosition, 1.0);\n", "", ""},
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
    };
    for (const ComponentTexts& row : table) {
        SCOPED_TRACE(row.name);
        ComponentShaderBase shader(false);
        std::unique_ptr<ShaderComponent> component(row.make(&shader));
        EXPECT_EQ(component->getVertexDeclarations(), row.vertexDeclarations);
        EXPECT_EQ(component->getFragmentDeclarations(), row.fragmentDeclarations);
        EXPECT_EQ(component->getVertexBody(), row.vertexBody);
        EXPECT_EQ(component->getFragmentBody(), row.fragmentBody);
        EXPECT_EQ(component->getOutColorMod(), row.outColorMod);
        EXPECT_EQ(component->shader, &shader);
        EXPECT_FALSE(component->loaded);
        EXPECT_TRUE(component->dirty);
    }
}

TEST(BasicShaderComponents, ConstructionKeepsValuesAndNoLocations) {
    ComponentShaderBase shader(false);
    ShaderComponentTint tint(&shader, 0.25f, -0.5f, 2.0f);
    EXPECT_EQ(tint.red, 0.25f);
    EXPECT_EQ(tint.green, -0.5f);
    EXPECT_EQ(tint.blue, 2.0f);
    EXPECT_EQ(tint.redLocation, -1);
    EXPECT_EQ(tint.greenLocation, -1);
    EXPECT_EQ(tint.blueLocation, -1);
    ShaderComponentAlpha alpha(&shader, 0.75f);
    EXPECT_EQ(alpha.alpha, 0.75f);
    EXPECT_EQ(alpha.alphaLocation, -1);
}

}  // namespace
