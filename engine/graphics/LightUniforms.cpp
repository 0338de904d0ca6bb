/*
 * Copies lights and materials into the uniform arrays of the program in use. Both functions clamp
 * their list to the array capacity and write the count uniform first. Then they write each
 * element's fields, looking up each location from a name pattern and the element's index.
 * configureLights sends only lights flagged dirty and clears the flag once a light is sent, while
 * configureMaterials sends every material on every call. glUniform writes go to the current
 * program, so the shader's program must already be in use.
 */
#include "engine/graphics/LightUniforms.h"

#include "engine/core/Log.h"
#include "engine/core/RenderOptions.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/shader/GLSLVocabulary.h"
#include "engine/graphics/shader/Shader.h"

#include <GL/glew.h>

#include <cassert>
#include <string>

namespace {

// Builds the element's uniform name from pattern and index. A field the linker removed yields -1,
// which the glUniform calls ignore.
GLint locationOf(GLuint program, const std::string& pattern, unsigned long index) {
    return glGetUniformLocation(program, velk::arrayReferenceName(pattern, index).c_str());
}

// The arrays have a fixed size: a count past it would make the GLSL loops read beyond them.
unsigned long clampedCount(unsigned long count, int capacity, const char* what) {
    const auto limit = static_cast<unsigned long>(capacity);
    // For example, 10 lights against a capacity of 8 log one warning and return 8. A count at or
    // below the limit passes unchanged, with no warning.
    if (count <= limit) return count;
    Log::warn(std::string("too many ") + what + ": " + std::to_string(count) + ", only the first " +
              std::to_string(limit) + " are used");
    return limit;
}

}  // namespace

void velk::configureLights(RenderOptions* renderOptions, NodeRenderable* node) {
    assert(renderOptions != nullptr);
    // Only meshes are lit; any other renderable node leaves the uniforms untouched.
    if (dynamic_cast<MeshInterface*>(node) == nullptr) return;
    if (renderOptions->lights == nullptr) return;
    Shader* shader = renderOptions->shader;
    assert(shader != nullptr);

    const std::vector<Light*>& lights = *renderOptions->lights;
    const unsigned long n = clampedCount(lights.size(), MAX_LIGHTS, "lights");
    // The count is written on every call, even when no light is dirty, so the GLSL loops stop at
    // the clamped number.
    glUniform1i(shader->numLightsLocation, static_cast<GLint>(n));

    const GLuint program = shader->programId;
    for (unsigned long i = 0; i < n; ++i) {
        Light* light = lights[i];
        assert(light != nullptr);
        // A clean light keeps the values written earlier. After a program rebuild, Light::unload
        // sets dirty so the light is sent again.
        if (!light->dirty) continue;
        // Looked up on every upload: the program may have been rebuilt since.
        const GLint type = locationOf(program, UNIFORM_LIGHTS + "[].type", i);
        const GLint position = locationOf(program, UNIFORM_LIGHTS_POSITION, i);
        const GLint intensities = locationOf(program, UNIFORM_LIGHTS_INTENSITIES, i);
        const GLint ambient = locationOf(program, UNIFORM_LIGHTS + "[].ambientCoefficient", i);
        const GLint attenuation = locationOf(program, UNIFORM_LIGHTS + "[].attenuation", i);
        const GLint cutoff = locationOf(program, UNIFORM_LIGHTS + "[].cutoff", i);
        glUniform1i(type, light->type);
        glUniform3f(position, light->position.x, light->position.y, light->position.z);
        glUniform3f(intensities, light->intensities.r, light->intensities.g, light->intensities.b);
        glUniform1f(ambient, light->ambientCoefficient);
        glUniform1f(attenuation, light->attenuation);
        glUniform1f(cutoff, light->cutoff);
        // Cone fields are written only for SPOT; other kinds leave whatever values the program
        // already held.
        if (light->type == SPOT) {
            // The cone lives on every light, so a spot kind needs no particular subclass.
            const GLint coneAngle = locationOf(program, UNIFORM_LIGHTS + "[].coneAngle", i);
            const GLint coneDirection = locationOf(program, UNIFORM_LIGHTS + "[].coneDirection", i);
            glUniform3f(coneDirection, light->coneDirection.x, light->coneDirection.y,
                        light->coneDirection.z);
            glUniform1f(coneAngle, light->coneAngle);
        }
        // Cleared only after all writes. A light past the clamp never reaches this loop and stays
        // dirty, so it is sent if the list later shrinks.
        light->dirty = false;
    }
}

void velk::configureMaterials(RenderOptions* renderOptions, MeshInterface* mesh) {
    assert(renderOptions != nullptr && renderOptions->shader != nullptr && mesh != nullptr);
    const GLuint program = renderOptions->shader->programId;
    const unsigned long m = clampedCount(mesh->materials.size(), MAX_MATERIALS, "materials");
    // Materials have no dirty flag: the values are rewritten for each mesh, because every mesh
    // drawn with the same program carries its own list.
    glUniform1i(glGetUniformLocation(program, UNIFORM_NUM_MATERIALS.c_str()), static_cast<GLint>(m));
    for (unsigned long j = 0; j < m; ++j) {
        const Material* material = mesh->materials[j];
        assert(material != nullptr);
        const GLint shininess = locationOf(program, UNIFORM_MATERIALS + "[].shininess", j);
        const GLint specular = locationOf(program, UNIFORM_MATERIALS + "[].specularColor", j);
        glUniform1f(shininess, material->shininess);
        glUniform3f(specular, material->specularColor.r, material->specularColor.g,
                    material->specularColor.b);
    }
}
