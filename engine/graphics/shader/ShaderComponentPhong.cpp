/*
 * Emits per-fragment Phong lighting for the fragment stage and, on every clean, uploads the lights
 * and, for meshes, the materials. For each light and material pair, the loop computes an ambient,
 * an attenuated diffuse and a specular term and passes them through gammaLines into outColorPhong;
 * getOutColorMod then multiplies outColorPhong into the output colour. Both texts are skipped when
 * Blinn is defined, and Phong's own define makes the diffuse component compile its lighting out.
 */
#include "engine/graphics/shader/ShaderComponentPhong.h"

#include "engine/graphics/LightUniforms.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/shader/GLSLVocabulary.h"
#include "engine/graphics/shader/LightingText.h"

ShaderComponentPhong::ShaderComponentPhong(ComponentShaderBase* shader) : ShaderComponent(shader) {}

std::string ShaderComponentPhong::getVertexDeclarations() {
    return GLSL_DEFINE + SHADER_COMPONENT_PHONG + GLSL_NEWLINE;
}

std::string ShaderComponentPhong::getFragmentDeclarations() {
    return GLSL_DEFINE + SHADER_COMPONENT_PHONG + GLSL_NEWLINE + GLSL_LIGHT_BLOCK + GLSL_MATERIAL_BLOCK;
}

std::string ShaderComponentPhong::getVertexBody() { return GLSL_EMPTY; }

std::string ShaderComponentPhong::getFragmentBody() {
    // The loops run once per light and material pair: with 2 lights and 3 materials the body runs
    // 6 times. Specular is computed only where diffuseCoefficient is positive, so surfaces facing
    // away from the light get no highlight, and it is clamped to 0..1 before combining.
    return GLSL_IFNDEF + SHADER_COMPONENT_BLINN + GLSL_NEWLINE +
           velk::lighting::worldSpaceLines() +
           // The camera's world position, from the view matrix.
           "vec3 cameraPosition = -" + UNIFORM_VIEW_MATRIX + "[3].xyz * mat3(" + UNIFORM_VIEW_MATRIX + ")" +
           GLSL_LINE_END +
           "vec3 surfaceToCamera = normalize(cameraPosition - fragWorldPosition)" + GLSL_LINE_END +
           "vec3 outColorPhong = vec3(0)" + GLSL_LINE_END +
           "vec3 surfaceToLight = vec3(0)" + GLSL_LINE_END +
           "float attenuation = 1.0" + GLSL_LINE_END +
           "for(int i = 0; i < " + UNIFORM_NUM_LIGHTS + "; i++){" + GLSL_NEWLINE +
           "for(int j = 0; j < " + UNIFORM_NUM_MATERIALS + "; j++){" + GLSL_NEWLINE +
           GLSL_LIGHT_ATTENUATION +
           "vec3 ambient = " + UNIFORM_LIGHTS + "[i].ambientCoefficient * modFrag.rgb * " + UNIFORM_LIGHTS +
           "[i].intensities" + GLSL_LINE_END +
           velk::lighting::diffuseLines() +
           "//specular" + GLSL_NEWLINE +
           "float specularCoefficient = 0.0" + GLSL_LINE_END +
           "//only calculate specular for the front side of the surface" + GLSL_NEWLINE +
           "if(diffuseCoefficient > 0.0){" + GLSL_NEWLINE +
           "vec3 reflectDirection = reflect(-surfaceToLight, normal)" + GLSL_LINE_END +
           "vec3 viewDirection = surfaceToCamera" + GLSL_LINE_END +
           "specularCoefficient = pow(max(0.0, dot(reflectDirection, viewDirection)), " + UNIFORM_MATERIALS +
           "[j].shininess)" + GLSL_LINE_END +
           "}" + GLSL_NEWLINE +
           "vec3 specular = specularCoefficient * " + UNIFORM_MATERIALS + "[j].specularColor * " + UNIFORM_LIGHTS +
           "[i].intensities" + GLSL_LINE_END +
           "specular = clamp(specular, 0.0, 1.0)" + GLSL_LINE_END +
           velk::lighting::gammaLines("ambient + attenuation * (diffuse + specular)", "outColorPhong") +
           "}" + GLSL_NEWLINE +
           "}" + GLSL_NEWLINE +
           GLSL_ENDIF + GLSL_NEWLINE;
}

std::string ShaderComponentPhong::getOutColorMod() {
    // Uses the same #ifndef as the body, which alone declares outColorPhong.
    return GLSL_IFNDEF + SHADER_COMPONENT_BLINN + GLSL_NEWLINE +
           OUT_COLOR + " *= vec4(outColorPhong, 1)" + GLSL_LINE_END +
           GLSL_ENDIF + GLSL_NEWLINE;
}

void ShaderComponentPhong::configureUniforms(MatrixStack*, RenderOptions* renderOptions, NodeRenderable* node) {
    velk::configureLights(renderOptions, node);
    // Materials are uploaded only when node is a MeshInterface; other renderables get the lights
    // alone.
    if (auto* mesh = dynamic_cast<MeshInterface*>(node)) velk::configureMaterials(renderOptions, mesh);
}

void ShaderComponentPhong::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
    // Ignores the dirty flag: the lights and materials follow the drawn node, so they are sent on
    // every draw.
    configureUniforms(matrixStack, renderOptions, node);
}
