// GLSLVocabulary.h: the named words every generated shader is assembled from:
// preprocessor and type words, uniform/attribute/varying names, the flag words by
// which components announce themselves, and the prebuilt light, attenuation and
// material blocks. Upload code looks uniforms up by these same constants, so the
// text and the lookups cannot disagree. Depends on GLM only.
//
// The constants are inline so that they are initialised, parts before composites,
// ahead of any later global of a file that includes this header.
#pragma once

#include <glm/glm.hpp>

#include <string>

// Sizes of the light, material and texture arrays in the generated GLSL.
constexpr int MAX_LIGHTS = 5;
// Array lengths enter the light and material blocks through std::to_string, so changing one
// changes the declared GLSL array. Uploads must keep their index below it.
constexpr int MAX_MATERIALS = 5;
constexpr int MAX_TEXTURES = 5;

// Appended to the four vertex outputs when a geometry component is present, so the geometry stage
// can read them and write the unsuffixed names that the fragment stage declares.
inline const std::string GLSL_GEOMETRY_SUFFIX = "Geo";
// Directive words that take a name end in a space, so GLSL_IFNDEF + LIGHT_COMPONENT reads "#ifndef
// LIGHT_COMPONENT"; the endif and else words take no name and have no space.
inline const std::string GLSL_DEFINE = "#define ";
inline const std::string GLSL_IFDEF = "#ifdef ";
inline const std::string GLSL_IFNDEF = "#ifndef ";
inline const std::string GLSL_ENDIF = "#endif";
inline const std::string GLSL_ELSE = "#else";
inline const std::string GLSL_NEWLINE = "\n";
inline const std::string GLSL_TAB = "\t";
inline const std::string GLSL_SEMICOLON = ";";
// Built from the two strings above, so it must stay below them: inline constants written earlier
// in one header are initialised first, and the parts would otherwise still be empty. The result is
// a semicolon followed by a newline.
inline const std::string GLSL_LINE_END = GLSL_SEMICOLON + GLSL_NEWLINE;
// Used where a piece of text is optional, as the suffix of a vertex stage without a geometry
// stage.
inline const std::string GLSL_EMPTY = "";
// Qualifier and type words end in a space for the same reason; GLSL_UNIFORM + GLSL_VEC3 + "x"
// gives "uniform vec3 x".
inline const std::string GLSL_UNIFORM = "uniform ";
inline const std::string GLSL_OUT = "out ";
inline const std::string GLSL_IN = "in ";
inline const std::string GLSL_VEC4 = "vec4 ";
inline const std::string GLSL_VEC3 = "vec3 ";
inline const std::string GLSL_VEC2 = "vec2 ";
inline const std::string GLSL_MAT4 = "mat4 ";
inline const std::string GLSL_MAT3 = "mat3 ";
inline const std::string GLSL_FLOAT = "float ";
inline const std::string GLSL_INT = "int ";

// These names appear in the generated text and are the keys passed to glGetUniformLocation, so
// renaming one here renames both at once.
inline const std::string UNIFORM_MODEL_MATRIX = "modelMat";
inline const std::string UNIFORM_VIEW_MATRIX = "viewMat";
inline const std::string UNIFORM_PROJECTION_MATRIX = "projectionMat";
inline const std::string UNIFORM_MVP = "MVP";
inline const std::string UNIFORM_VP = "VP";
inline const std::string UNIFORM_TEXTURE_SAMPLER = "textureSampler";
inline const std::string UNIFORM_NUM_TEXTURES = "numTextures";
// Declared by the light block and looked up once per load into Shader's numLightsLocation.
inline const std::string UNIFORM_NUM_LIGHTS = "numLights";
inline const std::string UNIFORM_LIGHTS = "lights";
// The empty brackets mark where velk::arrayReferenceName inserts an index: for index 2 it yields
// "lights[2].position". A name without ']' makes that function fatal.
inline const std::string UNIFORM_LIGHTS_POSITION = UNIFORM_LIGHTS + "[].position";
inline const std::string UNIFORM_LIGHTS_INTENSITIES = UNIFORM_LIGHTS + "[].intensities";
inline const std::string UNIFORM_DEPTH_MVP = "depthMVP";
inline const std::string UNIFORM_SHADOW_MAP_SAMPLER = "shadowMapSampler";
inline const std::string UNIFORM_NUM_MATERIALS = "numMaterials";
inline const std::string UNIFORM_MATERIALS = "materials";
// Same empty-bracket form, filled in by arrayReferenceName.
inline const std::string UNIFORM_MATERIALS_TYPE = UNIFORM_MATERIALS + "[].materialType";
inline const std::string UNIFORM_TINT_RED = "tintRed";
inline const std::string UNIFORM_TINT_GREEN = "tintGreen";
inline const std::string UNIFORM_TINT_BLUE = "tintBlue";
inline const std::string UNIFORM_HUE = "hue";
inline const std::string UNIFORM_SATURATION = "saturation";
inline const std::string UNIFORM_VALUE = "value";
inline const std::string UNIFORM_ALPHA = "alpha";
inline const std::string UNIFORM_MASK_TEXTURE = "maskTex";
inline const std::string UNIFORM_TEXT_COLOR = "textColor";

// Read back in Shader::load with glGetAttribLocation. A name the linked program does not use
// yields -1, and configureVertexAttribute then does nothing for it.
inline const std::string ATTRIBUTE_VERTEX_POSITION = "aVertexPosition";
inline const std::string ATTRIBUTE_VERTEX_COLOR = "aVertexColor";
inline const std::string ATTRIBUTE_VERTEX_NORMALS = "aVertexNormals";
inline const std::string ATTRIBUTE_VERTEX_UVS = "aVertexUVs";

// The fragment output that buildFragmentShaderText declares and first sets to white before the
// components modify it.
inline const std::string OUT_COLOR = "outColor";
inline const std::string VARYING_FRAG_COLOR = "fragColor";
inline const std::string VARYING_FRAG_UV = "fragUV";
inline const std::string VARYING_SHADOW_COORD = "shadowCoord";

// Flag words used as preprocessor symbols in the generated text.
inline const std::string TEXTURE_COMPONENT = "TEXTURE_COMPONENT";
inline const std::string MASK_RENDER = "MASK_RENDER";
inline const std::string SHADOW_COMPONENT = "SHADOW_COMPONENT";
// Also the guard of GLSL_LIGHT_BLOCK, so the light struct and array appear once however many
// components of one shader include the block.
inline const std::string LIGHT_COMPONENT = "LIGHT_COMPONENT";
inline const std::string SHADER_COMPONENT_PHONG = "SHADER_COMPONENT_PHONG";
// Also the guard of GLSL_MATERIAL_BLOCK, for the same reason.
inline const std::string SHADER_COMPONENT_MATERIAL = "SHADER_COMPONENT_MATERIAL";
inline const std::string SHADER_COMPONENT_AMBIENT = "SHADER_COMPONENT_AMBIENT";
inline const std::string SHADER_COMPONENT_DIFFUSE = "SHADER_COMPONENT_DIFFUSE";
inline const std::string SHADER_COMPONENT_BLINN = "SHADER_COMPONENT_BLINN";
inline const std::string SHADER_COMPONENT_VOXEL = "SHADER_COMPONENT_VOXEL";
inline const std::string SHADER_COMPONENT_TINT = "SHADER_COMPONENT_TINT";
inline const std::string SHADER_COMPONENT_HSV = "SHADER_COMPONENT_HSV";
inline const std::string SHADER_COMPONENT_ALPHA = "SHADER_COMPONENT_ALPHA";
inline const std::string SHADER_COMPONENT_TEXT = "SHADER_COMPONENT_TEXT";
inline const std::string SHADER_COMPONENT_NORMAL = "SHADER_COMPONENT_NORMAL";
inline const std::string SHADER_COMPONENT_DEPTH = "SHADER_COMPONENT_DEPTH";
inline const std::string SHADER_COMPONENT_SSAO = "SHADER_COMPONENT_SSAO";
inline const std::string SHADER_COMPONENT_MASK = "SHADER_COMPONENT_MASK";
inline const std::string SHADER_COMPONENT_MVP = "SHADER_COMPONENT_MVP";

// Light structure and array, guarded so several components of one shader may include it.
inline const std::string GLSL_LIGHT_BLOCK =
    "#ifndef " + LIGHT_COMPONENT + GLSL_NEWLINE +
    "#define " + LIGHT_COMPONENT + GLSL_NEWLINE +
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
    "uniform Light " + UNIFORM_LIGHTS + "[" + std::to_string(MAX_LIGHTS) + "]" + GLSL_LINE_END +
    "uniform int " + UNIFORM_NUM_LIGHTS + GLSL_LINE_END +
    "#endif\n";

// Body of the per-light loop (index i): surfaceToLight and attenuation for
// directional (1), spot (2, cone in degrees) and point lights. No final line end.
inline const std::string GLSL_LIGHT_ATTENUATION =
    "if(lights[i].type == 1){" + GLSL_NEWLINE +
    GLSL_TAB + "//DIRECTIONAL" + GLSL_NEWLINE +
    GLSL_TAB + "surfaceToLight = normalize(lights[i].position)" + GLSL_LINE_END +
    GLSL_TAB + "attenuation = lights[i].attenuation" + GLSL_LINE_END +
    "} else {" + GLSL_NEWLINE +
    GLSL_TAB + "//POINT" + GLSL_NEWLINE +
    GLSL_TAB + "surfaceToLight = normalize(lights[i].position - fragWorldPosition)" + GLSL_LINE_END +
    GLSL_TAB + "//attenuation" + GLSL_NEWLINE +
    GLSL_TAB + "float distanceToLight = length(lights[i].position - fragWorldPosition)" + GLSL_LINE_END +
    GLSL_TAB + "if(lights[i].cutoff > 0){" + GLSL_NEWLINE +
    GLSL_TAB + GLSL_TAB + "distanceToLight = min(distanceToLight, lights[i].cutoff)" + GLSL_LINE_END +
    GLSL_TAB + GLSL_TAB + "attenuation = 1.0 - distanceToLight / lights[i].cutoff" + GLSL_LINE_END +
    GLSL_TAB + GLSL_TAB + "attenuation = pow(lights[i].attenuation * attenuation, 2)" + GLSL_LINE_END +
    GLSL_TAB + "}else{" + GLSL_NEWLINE +
    GLSL_TAB + GLSL_TAB + "attenuation = 1.0 / (1.0 + lights[i].attenuation * pow(distanceToLight, 2))" + GLSL_LINE_END +
    GLSL_TAB + "}" + GLSL_NEWLINE +
    GLSL_TAB + "if(lights[i].type == 2){" + GLSL_NEWLINE +
    GLSL_TAB + GLSL_TAB + "float lightToSurfaceAngle = degrees(acos(dot(-surfaceToLight, normalize(lights[i].coneDirection))))" + GLSL_LINE_END +
    GLSL_TAB + GLSL_TAB + "if(lightToSurfaceAngle > lights[i].coneAngle){" + GLSL_NEWLINE +
    GLSL_TAB + GLSL_TAB + GLSL_TAB + "attenuation = 0.0" + GLSL_LINE_END +
    GLSL_TAB + GLSL_TAB + "}" + GLSL_NEWLINE +
    GLSL_TAB + "}" + GLSL_NEWLINE +
    "}";

// Material structure and array, guarded like the light block.
inline const std::string GLSL_MATERIAL_BLOCK =
    "#ifndef " + SHADER_COMPONENT_MATERIAL + GLSL_NEWLINE +
    "#define " + SHADER_COMPONENT_MATERIAL + GLSL_NEWLINE +
    "struct Material{\n"
    "\tfloat shininess;\n"
    "\tvec3 specularColor;\n"
    "};\n"
    "uniform Material " + UNIFORM_MATERIALS + "[" + std::to_string(MAX_MATERIALS) + "]" + GLSL_LINE_END +
    "uniform int " + UNIFORM_NUM_MATERIALS + GLSL_LINE_END +
    "#endif\n";

// Maps clip coordinates -1..1 to texture coordinates 0..1 (column by column).
inline const glm::mat4 SHADOW_BIAS_MATRIX(
    0.5f, 0.0f, 0.0f, 0.0f,
    0.0f, 0.5f, 0.0f, 0.0f,
    0.0f, 0.0f, 0.5f, 0.0f,
    0.5f, 0.5f, 0.5f, 1.0f);
