// Texts of the two lighting components, letter for letter, without a GL context.
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponentDiffuse.h"
#include "engine/graphics/shader/ShaderComponentPhong.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Expected light declarations shared by both components, 268 characters long: 24 + 24 for the
// guard lines, 14 for the struct opening, 11 + 16 + 19 + 27 + 20 + 15 + 18 + 22 for the members,
// and 3 + 25 + 23 + 7 for the rest.
const std::string LIGHT_DECLARATIONS =
    "#ifndef LIGHT_COMPONENT\n"
    "#define LIGHT_COMPONENT\n"
    "struct Light{\n"
    "\tint type;\n"
    "\tvec3 position;\n"
    "\tvec3 intensities;\n"
    "\tfloat ambientCoefficient;\n"
    "\tfloat attenuation;\n"
    "\tfloat cutoff;\n"
    "\tfloat coneAngle;\n"
    "\tvec3  coneDirection;\n"
    "};\n"
    "uniform Light lights[5];\n"
    "uniform int numLights;\n"
    "#endif\n";

// Expected material declarations, used only by Phong and 191 characters long: 34 + 34 for the
// guard lines, 17 + 18 + 21 + 3 for the struct, 31 + 26 for the uniforms and 7 for #endif.
const std::string MATERIAL_DECLARATIONS =
    "#ifndef SHADER_COMPONENT_MATERIAL\n"
    "#define SHADER_COMPONENT_MATERIAL\n"
    "struct Material{\n"
    "\tfloat shininess;\n"
    "\tvec3 specularColor;\n"
    "};\n"
    "uniform Material materials[5];\n"
    "uniform int numMaterials;\n"
    "#endif\n";

// The per-light falloff that both bodies share; its closing "}" has no line end.
const std::string ATTENUATION =
    "if(lights[i].type == 1){\n"
    "\t//DIRECTIONAL\n"
    "\tsurfaceToLight = normalize(lights[i].position);\n"
    "\tattenuation = lights[i].attenuation;\n"
    "} else {\n"
    "\t//POINT\n"
    "\tsurfaceToLight = normalize(lights[i].position - fragWorldPosition);\n"
    "\t//attenuation\n"
    "\tfloat distanceToLight = length(lights[i].position - fragWorldPosition);\n"
    "\tif(lights[i].cutoff > 0){\n"
    "\t\tdistanceToLight = min(distanceToLight, lights[i].cutoff);\n"
    "\t\tattenuation = 1.0 - distanceToLight / lights[i].cutoff;\n"
    "\t\tattenuation = pow(lights[i].attenuation * attenuation, 2);\n"
    "\t}else{\n"
    "\t\tattenuation = 1.0 / (1.0 + lights[i].attenuation * pow(distanceToLight, 2));\n"
    "\t}\n"
    "\tif(lights[i].type == 2){\n"
    "\t\tfloat lightToSurfaceAngle = degrees(acos(dot(-surfaceToLight, normalize(lights[i].coneDirection))));\n"
    "\t\tif(lightToSurfaceAngle > lights[i].coneAngle){\n"
    "\t\t\tattenuation = 0.0;\n"
    "\t\t}\n"
    "\t}\n"
    "}";

// Expected Diffuse body: per light, the shared falloff, an ambient term and a Lambert term, with
// each light's colour raised to 1/2.2 before it is added to outDiffuse. In the falloff a point
// light with cutoff 10, attenuation 1 and distance 5 gets (1 × (1 − 5/10))² = 0.25, and a type 2
// light outside coneAngle gets 0. The body survives the preprocessor only while both guard names
// are undefined.
const std::string DIFFUSE_BODY =
    "#ifndef SHADER_COMPONENT_BLINN\n"
    "#ifndef SHADER_COMPONENT_PHONG\n"
    "mat3 normalMatrix = transpose(inverse(mat3(modelMat)));\n"
    "vec3 normal = normalize(normalMatrix * fragNormal);\n"
    "vec3 fragWorldPosition = vec3(modelMat * vec4(fragVert, 1));\n"
    "vec3 outDiffuse = vec3(0);\n"
    "float attenuation = 1.0;\n"
    "vec3 surfaceToLight = vec3(0);\n"
    "for(int i = 0; i < numLights; i++){\n"
    + ATTENUATION +
    "vec3 ambient = vec3(lights[i].ambientCoefficient) * modFrag.rgb * lights[i].intensities;\n"
    "//diffuse\n"
    "float diffuseCoefficient = max(0.0, dot(normal, surfaceToLight));\n"
    "vec3 diffuse = diffuseCoefficient * modFrag.rgb * lights[i].intensities;\n"
    "//linear color (color before gamma correction)\n"
    "vec3 linearColor = ambient + attenuation * (diffuse);\n"
    "//final color (after gamma correction)\n"
    "vec3 gamma = vec3(1.0/2.2, 1.0/2.2, 1.0/2.2);\n"
    "vec3 gammaColor = pow(linearColor, gamma);\n"
    "outDiffuse += gammaColor;\n"
    "}\n"
    "#endif\n"
    "#endif\n";

// Expected Phong body, kept unless SHADER_COMPONENT_BLINN is defined: the light loop nests a
// material loop, so each light is added once per material, and with numMaterials at 0
// outColorPhong stays vec3(0). Specular is taken only where the diffuse coefficient is positive
// and is clamped to 0..1. Because the falloff ends on "}" with no line end, the ambient line sits
// on that same line here and in Diffuse.
const std::string PHONG_BODY =
    "#ifndef SHADER_COMPONENT_BLINN\n"
    "mat3 normalMatrix = transpose(inverse(mat3(modelMat)));\n"
    "vec3 normal = normalize(normalMatrix * fragNormal);\n"
    "vec3 fragWorldPosition = vec3(modelMat * vec4(fragVert, 1));\n"
    "vec3 cameraPosition = -viewMat[3].xyz * mat3(viewMat);\n"
    "vec3 surfaceToCamera = normalize(cameraPosition - fragWorldPosition);\n"
    "vec3 outColorPhong = vec3(0);\n"
    "vec3 surfaceToLight = vec3(0);\n"
    "float attenuation = 1.0;\n"
    "for(int i = 0; i < numLights; i++){\n"
    "for(int j = 0; j < numMaterials; j++){\n"
    + ATTENUATION +
    "vec3 ambient = lights[i].ambientCoefficient * modFrag.rgb * lights[i].intensities;\n"
    "//diffuse\n"
    "float diffuseCoefficient = max(0.0, dot(normal, surfaceToLight));\n"
    "vec3 diffuse = diffuseCoefficient * modFrag.rgb * lights[i].intensities;\n"
    "//specular\n"
    "float specularCoefficient = 0.0;\n"
    "//only calculate specular for the front side of the surface\n"
    "if(diffuseCoefficient > 0.0){\n"
    "vec3 reflectDirection = reflect(-surfaceToLight, normal);\n"
    "vec3 viewDirection = surfaceToCamera;\n"
    "specularCoefficient = pow(max(0.0, dot(reflectDirection, viewDirection)), materials[j].shininess);\n"
    "}\n"
    "vec3 specular = specularCoefficient * materials[j].specularColor * lights[i].intensities;\n"
    "specular = clamp(specular, 0.0, 1.0);\n"
    "//linear color (color before gamma correction)\n"
    "vec3 linearColor = ambient + attenuation * (diffuse + specular);\n"
    "//final color (after gamma correction)\n"
    "vec3 gamma = vec3(1.0/2.2, 1.0/2.2, 1.0/2.2);\n"
    "vec3 gammaColor = pow(linearColor, gamma);\n"
    "outColorPhong += gammaColor;\n"
    "}\n"
    "}\n"
    "#endif\n";

// One row per component: a trace name, a factory that builds the component on a given shader, and
// the texts and lengths it must return.
struct LightingTexts {
    const char* name;
    std::function<ShaderComponent*(ComponentShaderBase*)> make;
    std::string vertexDeclarations;
    std::string fragmentDeclarations;
    std::string fragmentBody;
    // Diffuse's 109 below is 31 + 31 for the #ifndef lines, 33 for the multiply line and 7 + 7 for
    // the #endif lines; Phong's 74 is 31 + 36 + 7.
    std::string outColorMod;
    // Lengths of the four texts above, counted independently.
    std::vector<size_t> lengths;
};

TEST(LightingComponents, TextsAtTheFivePlaces) {
    // Declaration lengths: 33 is "#define " (8) plus the 24-letter macro name plus a line end, 301
    // is 33 + 268, and Phong's 490 is 31 + 268 + 191.
    const std::vector<LightingTexts> table = {
        {"Diffuse", [](ComponentShaderBase* s) { return new ShaderComponentDiffuse(s); },
         "#define SHADER_COMPONENT_DIFFUSE\n",
         "#define SHADER_COMPONENT_DIFFUSE\n" + LIGHT_DECLARATIONS,
         DIFFUSE_BODY,
         "#ifndef SHADER_COMPONENT_BLINN\n"
         "#ifndef SHADER_COMPONENT_PHONG\n"
         "outColor *= vec4(outDiffuse, 1);\n"
         "#endif\n"
         "#endif\n",
         {33, 301, 1665, 109}},
        {"Phong", [](ComponentShaderBase* s) { return new ShaderComponentPhong(s); },
         "#define SHADER_COMPONENT_PHONG\n",
         "#define SHADER_COMPONENT_PHONG\n" + LIGHT_DECLARATIONS + MATERIAL_DECLARATIONS,
         PHONG_BODY,
         "#ifndef SHADER_COMPONENT_BLINN\n"
         "outColor *= vec4(outColorPhong, 1);\n"
         "#endif\n",
         {31, 490, 2263, 74}},
    };
    for (const LightingTexts& row : table) {
        SCOPED_TRACE(row.name);
        // Declared before the component, so the component is destroyed first at the end of each
        // pass and never outlives its shader.
        ComponentShaderBase shader(false);
        std::unique_ptr<ShaderComponent> component(row.make(&shader));
        EXPECT_EQ(component->getVertexDeclarations(), row.vertexDeclarations);
        EXPECT_EQ(component->getFragmentDeclarations(), row.fragmentDeclarations);
        // Neither lighting component adds vertex code.
        EXPECT_EQ(component->getVertexBody(), "");
        EXPECT_EQ(component->getFragmentBody(), row.fragmentBody);
        EXPECT_EQ(component->getOutColorMod(), row.outColorMod);
        const std::vector<size_t> lengths = {component->getVertexDeclarations().size(),
                                             component->getFragmentDeclarations().size(),
                                             component->getFragmentBody().size(),
                                             component->getOutColorMod().size()};
        // Compares the counts as numbers too, so a missing line end shows as an off-by-one.
        EXPECT_EQ(lengths, row.lengths);
        // A new component keeps its shader and starts unloaded and dirty.
        EXPECT_EQ(component->shader, &shader);
        EXPECT_FALSE(component->loaded);
        EXPECT_TRUE(component->dirty);
    }
}

}  // namespace
