/*
 * Pins the shader vocabulary to exact text. Each keyword and name constant is checked letter for
 * letter, and the light block, the material block and the light attenuation snippet are checked
 * line by line along with their byte counts. The three array limits, the shadow bias matrix's
 * mapping of clip space into texture range, and the filling of array brackets in uniform names are
 * checked too. Any edit to a constant, even a trailing blank, fails here.
 */
#include "engine/graphics/shader/GLSLVocabulary.h"
#include "engine/graphics/shader/Shader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins the lines with no separator; each line carries its own newline, so a last line without one
// leaves the text unterminated.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

// Points at the global string, so the table compares the constant itself.
struct Word {
    const std::string* constant;
    const char* expected;
};

// Every word of the vocabulary, letter for letter (trailing blanks included).
TEST(GLSLVocabulary, WordsAreExact) {
    // Trailing blanks are part of each word: GLSL_UNIFORM followed by GLSL_VEC4 reads "uniform
    // vec4 " when joined.
    const std::vector<Word> words = {
        {&GLSL_GEOMETRY_SUFFIX, "Geo"}, {&GLSL_DEFINE, "#define "}, {&GLSL_IFDEF, "#ifdef "},
        {&GLSL_IFNDEF, "#ifndef "}, {&GLSL_ENDIF, "#endif"}, {&GLSL_ELSE, "#else"},
        {&GLSL_NEWLINE, "\n"}, {&GLSL_TAB, "\t"}, {&GLSL_SEMICOLON, ";"}, {&GLSL_LINE_END, ";\n"},
        {&GLSL_EMPTY, ""}, {&GLSL_UNIFORM, "uniform "}, {&GLSL_OUT, "out "}, {&GLSL_IN, "in "},
        {&GLSL_VEC4, "vec4 "}, {&GLSL_VEC3, "vec3 "}, {&GLSL_VEC2, "vec2 "}, {&GLSL_MAT4, "mat4 "},
        {&GLSL_MAT3, "mat3 "}, {&GLSL_FLOAT, "float "}, {&GLSL_INT, "int "},
        {&UNIFORM_MODEL_MATRIX, "modelMat"}, {&UNIFORM_VIEW_MATRIX, "viewMat"},
        {&UNIFORM_PROJECTION_MATRIX, "projectionMat"}, {&UNIFORM_MVP, "MVP"}, {&UNIFORM_VP, "VP"},
        {&UNIFORM_TEXTURE_SAMPLER, "textureSampler"}, {&UNIFORM_NUM_TEXTURES, "numTextures"},
        {&UNIFORM_NUM_LIGHTS, "numLights"}, {&UNIFORM_LIGHTS, "lights"},
        {&UNIFORM_LIGHTS_POSITION, "lights[].position"}, {&UNIFORM_LIGHTS_INTENSITIES, "lights[].intensities"},
        {&UNIFORM_DEPTH_MVP, "depthMVP"}, {&UNIFORM_SHADOW_MAP_SAMPLER, "shadowMapSampler"},
        {&UNIFORM_NUM_MATERIALS, "numMaterials"}, {&UNIFORM_MATERIALS, "materials"},
        {&UNIFORM_MATERIALS_TYPE, "materials[].materialType"}, {&UNIFORM_TINT_RED, "tintRed"},
        {&UNIFORM_TINT_GREEN, "tintGreen"}, {&UNIFORM_TINT_BLUE, "tintBlue"}, {&UNIFORM_HUE, "hue"},
        {&UNIFORM_SATURATION, "saturation"}, {&UNIFORM_VALUE, "value"}, {&UNIFORM_ALPHA, "alpha"},
        {&UNIFORM_MASK_TEXTURE, "maskTex"}, {&UNIFORM_TEXT_COLOR, "textColor"},
        {&ATTRIBUTE_VERTEX_POSITION, "aVertexPosition"}, {&ATTRIBUTE_VERTEX_COLOR, "aVertexColor"},
        {&ATTRIBUTE_VERTEX_NORMALS, "aVertexNormals"}, {&ATTRIBUTE_VERTEX_UVS, "aVertexUVs"},
        {&OUT_COLOR, "outColor"}, {&VARYING_FRAG_COLOR, "fragColor"}, {&VARYING_FRAG_UV, "fragUV"},
        {&VARYING_SHADOW_COORD, "shadowCoord"}, {&TEXTURE_COMPONENT, "TEXTURE_COMPONENT"},
        {&MASK_RENDER, "MASK_RENDER"}, {&SHADOW_COMPONENT, "SHADOW_COMPONENT"},
        {&LIGHT_COMPONENT, "LIGHT_COMPONENT"}, {&SHADER_COMPONENT_PHONG, "SHADER_COMPONENT_PHONG"},
        {&SHADER_COMPONENT_MATERIAL, "SHADER_COMPONENT_MATERIAL"},
        {&SHADER_COMPONENT_AMBIENT, "SHADER_COMPONENT_AMBIENT"},
        {&SHADER_COMPONENT_DIFFUSE, "SHADER_COMPONENT_DIFFUSE"},
        {&SHADER_COMPONENT_BLINN, "SHADER_COMPONENT_BLINN"}, {&SHADER_COMPONENT_VOXEL, "SHADER_COMPONENT_VOXEL"},
        {&SHADER_COMPONENT_TINT, "SHADER_COMPONENT_TINT"}, {&SHADER_COMPONENT_HSV, "SHADER_COMPONENT_HSV"},
        {&SHADER_COMPONENT_ALPHA, "SHADER_COMPONENT_ALPHA"}, {&SHADER_COMPONENT_TEXT, "SHADER_COMPONENT_TEXT"},
        {&SHADER_COMPONENT_NORMAL, "SHADER_COMPONENT_NORMAL"},
        {&SHADER_COMPONENT_DEPTH, "SHADER_COMPONENT_DEPTH"}, {&SHADER_COMPONENT_SSAO, "SHADER_COMPONENT_SSAO"},
        {&SHADER_COMPONENT_MASK, "SHADER_COMPONENT_MASK"}, {&SHADER_COMPONENT_MVP, "SHADER_COMPONENT_MVP"},
    };
    for (const Word& word : words) EXPECT_EQ(*word.constant, word.expected);
    // The line end is exactly two bytes, a semicolon and then a newline.
    EXPECT_EQ(GLSL_LINE_END.size(), 2u);
    // Each limit is 5, the same array length written into the light and material blocks below.
    EXPECT_EQ(MAX_LIGHTS, 5);
    EXPECT_EQ(MAX_MATERIALS, 5);
    EXPECT_EQ(MAX_TEXTURES, 5);
}

// The block wraps the Light struct and the lights array in an include guard on LIGHT_COMPONENT.
TEST(GLSLVocabulary, LightBlockLineByLine) {
    const std::string expected = joinLines({
        "#ifndef LIGHT_COMPONENT\n",
        "#define LIGHT_COMPONENT\n",
        "struct Light{\n",
        "\tint type;\n",
        "\tvec3 position;\n",
        "\tvec3 intensities;\n",
        "\tfloat ambientCoefficient;\n",
        "\tfloat attenuation;\n",
        "\tfloat cutoff;\n",
        "\tfloat coneAngle;\n",
        "\tvec3  coneDirection;\n",
        "};\n",
        "uniform Light lights[5];\n",
        "uniform int numLights;\n",
        "#endif\n",
    });
    // The byte count is a second check that reports any change in length at a glance.
    EXPECT_EQ(GLSL_LIGHT_BLOCK, expected);
    EXPECT_EQ(GLSL_LIGHT_BLOCK.size(), 268u);
}

// Same layout as the light block, guarded on SHADER_COMPONENT_MATERIAL.
TEST(GLSLVocabulary, MaterialBlockLineByLine) {
    const std::string expected = joinLines({
        "#ifndef SHADER_COMPONENT_MATERIAL\n",
        "#define SHADER_COMPONENT_MATERIAL\n",
        "struct Material{\n",
        "\tfloat shininess;\n",
        "\tvec3 specularColor;\n",
        "};\n",
        "uniform Material materials[5];\n",
        "uniform int numMaterials;\n",
        "#endif\n",
    });
    EXPECT_EQ(GLSL_MATERIAL_BLOCK, expected);
    EXPECT_EQ(GLSL_MATERIAL_BLOCK.size(), 191u);
}

TEST(GLSLVocabulary, AttenuationLineByLineWithoutFinalLineEnd) {
    const std::string expected = joinLines({
        "if(lights[i].type == 1){\n",
        "\t//DIRECTIONAL\n",
        "\tsurfaceToLight = normalize(lights[i].position);\n",
        "\tattenuation = lights[i].attenuation;\n",
        "} else {\n",
        "\t//POINT\n",
        "\tsurfaceToLight = normalize(lights[i].position - fragWorldPosition);\n",
        "\t//attenuation\n",
        "\tfloat distanceToLight = length(lights[i].position - fragWorldPosition);\n",
        "\tif(lights[i].cutoff > 0){\n",
        "\t\tdistanceToLight = min(distanceToLight, lights[i].cutoff);\n",
        "\t\tattenuation = 1.0 - distanceToLight / lights[i].cutoff;\n",
        "\t\tattenuation = pow(lights[i].attenuation * attenuation, 2);\n",
        "\t}else{\n",
        "\t\tattenuation = 1.0 / (1.0 + lights[i].attenuation * pow(distanceToLight, 2));\n",
        "\t}\n",
        "\tif(lights[i].type == 2){\n",
        "\t\tfloat lightToSurfaceAngle = degrees(acos(dot(-surfaceToLight, normalize(lights[i].coneDirection))));\n",
        "\t\tif(lightToSurfaceAngle > lights[i].coneAngle){\n",
        "\t\t\tattenuation = 0.0;\n",
        "\t\t}\n",
        "\t}\n",
        "}",
    });
    // The snippet ends with a bare closing brace and no newline, which is why the last joined
    // element has none.
    EXPECT_EQ(GLSL_LIGHT_ATTENUATION, expected);
    EXPECT_EQ(GLSL_LIGHT_ATTENUATION.size(), 806u);
}

TEST(GLSLVocabulary, ShadowBiasMapsClipToTextureRange) {
    // The bias matrix scales by 0.5 and shifts by 0.5, so -1 maps to 0 and 1 maps to 1 on every
    // axis, with w kept at 1.
    const glm::vec4 low = SHADOW_BIAS_MATRIX * glm::vec4(-1.f, -1.f, -1.f, 1.f);
    const glm::vec4 high = SHADOW_BIAS_MATRIX * glm::vec4(1.f, 1.f, 1.f, 1.f);
    EXPECT_EQ(low, glm::vec4(0.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(high, glm::vec4(1.f, 1.f, 1.f, 1.f));
    // glm is column-major, so column 3 holds the translation: 0.5 on x, y and z.
    EXPECT_EQ(SHADOW_BIAS_MATRIX[3], glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
}

TEST(GLSLVocabulary, LightArrayNamesFillTheirBrackets) {
    // The index fills the empty brackets: "lights[].position" with 3 becomes "lights[3].position".
    EXPECT_EQ(velk::arrayReferenceName(UNIFORM_LIGHTS_POSITION, 3), "lights[3].position");
    EXPECT_EQ(velk::arrayReferenceName(UNIFORM_LIGHTS_INTENSITIES, 4), "lights[4].intensities");
}

}  // namespace
