// LightingText.h: the GLSL lines that the diffuse and Phong components write alike:
// the world-space normal and position, the Lambert term and the per-light gamma
// correction. Depends on the GLSL vocabulary only.
#pragma once

#include "engine/graphics/shader/GLSLVocabulary.h"

#include <string>

namespace velk::lighting {

// normalMatrix, normal and fragWorldPosition from the model matrix.
inline std::string worldSpaceLines() {
    return "mat3 normalMatrix = transpose(inverse(mat3(" + UNIFORM_MODEL_MATRIX + ")))" + GLSL_LINE_END +
           "vec3 normal = normalize(normalMatrix * fragNormal)" + GLSL_LINE_END +
           "vec3 fragWorldPosition = vec3(" + UNIFORM_MODEL_MATRIX + " * vec4(fragVert, 1))" + GLSL_LINE_END;
}

// diffuseCoefficient and diffuse of light i on modFrag.
inline std::string diffuseLines() {
    return "//diffuse" + GLSL_NEWLINE +
           "float diffuseCoefficient = max(0.0, dot(normal, surfaceToLight))" + GLSL_LINE_END +
           "vec3 diffuse = diffuseCoefficient * modFrag.rgb * " + UNIFORM_LIGHTS + "[i].intensities" +
           GLSL_LINE_END;
}

// linearColor from the given sum, gamma-corrected and added to accumulator.
inline std::string gammaLines(const std::string& linearSum, const std::string& accumulator) {
    return "//linear color (color before gamma correction)" + GLSL_NEWLINE +
           "vec3 linearColor = " + linearSum + GLSL_LINE_END +
           "//final color (after gamma correction)" + GLSL_NEWLINE +
           "vec3 gamma = vec3(1.0/2.2, 1.0/2.2, 1.0/2.2)" + GLSL_LINE_END +
           "vec3 gammaColor = pow(linearColor, gamma)" + GLSL_LINE_END +
           accumulator + " += gammaColor" + GLSL_LINE_END;
}

}  // namespace velk::lighting
